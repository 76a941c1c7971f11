# Drives.ini beside the executable: the build names the sample DVD there as drive D: (its folder) and
# E: (its image file). The file is the user's too: lines added to it name other DVD folders and images
# as drives. So the build writes it only when it is missing and leaves the file alone otherwise.
#
# Included: vantlor_write_drives(<Drives.ini> <folder of the generated DVDs>).
# As a script: cmake -DDRIVES_FILE=<Drives.ini> -DDVD_DIR=<folder> -P Drives.cmake
function(vantlor_write_drives drives_file dvd_dir)
  if(EXISTS "${drives_file}")
    return()
  endif()
  file(WRITE "${drives_file}"
"; Drive letters for DVD folders and image files; the optical drives take the free letters.
[Drives]
D=${dvd_dir}/sample/sample
E=${dvd_dir}/sample/sample.iso
[Labels]
D=SAMPLE_DVD
")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vantlor_write_drives("${DRIVES_FILE}" "${DVD_DIR}")
endif()
