/*
 * Writes log lines to stderr, a size-limited file and registered sinks, from one process-wide
 * state behind a mutex. Log::Write folds a line equal to the previous one into a count, which goes
 * out before the next different line or when the file is switched or closed. Helpers ending in
 * Locked expect the caller to hold that mutex. LogCapture is a sink with its own mutex and list,
 * removed in its destructor.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace k9 {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    size_t fileBytes = 0;
    size_t maxFileBytes = Log::kDefaultMaxFileBytes;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
    // The last line written out, and how often it came again since.
    bool haveLast = false;
    LogLevel lastLevel = LogLevel::Info;
    std::string lastText;
    long repeats = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

// The current file becomes PATH.1 (replacing the older one) and a fresh one starts.
void RotateLocked(LogState& s) {
    if (s.file) std::fclose(s.file);
    std::error_code ec;
    // Some systems refuse to rename an open file, hence the close first. Should the rename fail,
    // opening with "w" empties the file, so the size limit still holds.
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = std::fopen(s.path.c_str(), "w");
    s.fileBytes = 0;
}

void EmitLocked(LogState& s, LogLevel level, const std::string& text) {
    if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    if (!s.file) return;
    // The 4 counts two brackets, a space and the newline: "[info] hi" takes 4 + 2 + 4 = 10 bytes.
    const size_t bytes = std::strlen(LogLevelName(level)) + text.size() + 4;
    // An empty file is not rotated, so a line longer than the limit is still written, whole.
    if (s.fileBytes > 0 && s.fileBytes + bytes > s.maxFileBytes) RotateLocked(s);
    if (!s.file) return;
    std::fprintf(s.file, "[%s] %s\n", LogLevelName(level), text.c_str());
    std::fflush(s.file);
    s.fileBytes += bytes;
}

void FlushRepeatsLocked(LogState& s) {
    if (s.repeats == 0) return;
    // Goes through EmitLocked, so sinks don't get this summary; they had every repeat already.
    EmitLocked(s, s.lastLevel,
               fmt::format("(the line above came {} more time{})", s.repeats, s.repeats == 1 ? "" : "s"));
    s.repeats = 0;
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    LogLine line{level, std::move(text)};
    std::lock_guard lock(s.mutex);
    // A line said again and again (every frame, say) is written once, then counted.
    if (s.haveLast && level == s.lastLevel && line.text == s.lastText) {
        ++s.repeats;
    } else {
        FlushRepeatsLocked(s);
        EmitLocked(s, level, line.text);
        s.haveLast = true;
        s.lastLevel = level;
        s.lastText = line.text;
    }
    // Sinks run with the mutex held, so they must not call back into Log: locking it again on this
    // thread would deadlock.
    for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::SetFile(const std::string& path, size_t maxFileBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeatsLocked(s);
    if (s.file) std::fclose(s.file);
    s.path = path;
    s.maxFileBytes = std::max<size_t>(maxFileBytes, 1024);
    s.file = std::fopen(path.c_str(), "a");
    s.fileBytes = 0;
    // Append mode need not start at the end, so seek there before asking how much earlier runs
    // left.
    if (s.file && std::fseek(s.file, 0, SEEK_END) == 0) {
        const long at = std::ftell(s.file);
        s.fileBytes = at > 0 ? size_t(at) : 0;
    }
    // A file left full by the last run starts fresh now rather than one line later.
    if (s.file && s.fileBytes >= s.maxFileBytes) RotateLocked(s);
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeatsLocked(s);
    // Forgets the last line, so the next one is written out even if it is the same.
    s.haveLast = false;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::DropOlderFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Without a path the name would be just ".1" in the working directory.
    if (s.path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(s.path + ".1", ec);
}

void Log::SetStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

// RemoveSink waits for a Write in progress, so no call reaches this object once its members start
// to go.
LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    // Returned by value, so the caller's list stays put while other threads go on logging.
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace k9
