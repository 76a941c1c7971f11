#include "platform/sys/DesktopMime.h"

#include "platform/sys/Spawn.h"

#include <mutex>

namespace sys {

namespace {

const char* const kDefaultQuery = "xdg-mime";
// Each query answers in a fraction of a second; one that takes longer is not waited for, so that the
// caller's window never hangs on it.
constexpr int kQueryTimeoutMs = 3000;

std::mutex queryLock;
std::string queryProgram;

std::string QueryProgram() {
    std::lock_guard<std::mutex> guard(queryLock);
    return queryProgram.empty() ? kDefaultQuery : queryProgram;
}

// The first line of a query's answer, or nullopt when the query failed.
std::optional<std::string> Ask(const std::vector<std::string>& Argv) {
    std::string answer;
    if (!RunForOutput(Argv, kQueryTimeoutMs, answer)) return std::nullopt;
    const std::size_t end = answer.find_first_of("\r\n");
    if (end != std::string::npos) answer.erase(end);
    return answer;
}

} // namespace

std::optional<std::string> DesktopProgramFor(const std::string& File) {
    const std::string program = QueryProgram();
    std::optional<std::string> type = Ask({program, "query", "filetype", File});
    if (!type || type->empty()) return std::nullopt;
    // Parameters after the type ("text/plain; charset=...") are not part of it.
    type->erase(std::min(type->find(';'), type->size()));
    return Ask({program, "query", "default", *type});
}

void SetMimeQueryProgram(const std::string& Program) {
    std::lock_guard<std::mutex> guard(queryLock);
    queryProgram = Program;
}

} // namespace sys
