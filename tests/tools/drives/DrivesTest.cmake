# Drives.ini as the build leaves it: written with the sample drives when it is missing, and left as it
# is, the user's lines and changes kept, at every later configure.
# cmake -DWORK=<scratch folder> -P DrivesTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../tools/Drives.cmake)

set(drives "${WORK}/Drives.ini")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

vantlor_write_drives("${drives}" /dvds)
file(READ "${drives}" made)
foreach(line "[Drives]\nD=/dvds/sample/sample\nE=/dvds/sample/sample.iso\n" "[Labels]\nD=SAMPLE_DVD\n")
  string(FIND "${made}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "a missing Drives.ini is made with the sample drives; it reads:\n${made}")
  endif()
endforeach()

# The user names a DVD folder as F: and an image as G: with a label, and moves E: elsewhere.
string(REPLACE "E=/dvds/sample/sample.iso" "E=/home/me/films/other.iso" edited "${made}")
string(REPLACE "[Labels]" "F=/home/me/dvds/HOLIDAY\nG=../disc.iso\n[Labels]\nG=MY_DISC" edited "${edited}")
file(WRITE "${drives}" "${edited}")
vantlor_write_drives("${drives}" /elsewhere)
file(READ "${drives}" kept)
if(NOT kept STREQUAL edited)
  message(FATAL_ERROR "the next configure changed the user's Drives.ini:\n${kept}")
endif()
