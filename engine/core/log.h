#pragma once
// Console log with error, warning and information levels. Thread-safe: ad SDK
// threads write here too. Tests capture lines with LogCapture.
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace k9 {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string text);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Plain-string forms for text that is not a format string.
    static void InfoText(std::string text) { Write(LogLevel::Info, std::move(text)); }
    static void WarningText(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void ErrorText(std::string text) { Write(LogLevel::Error, std::move(text)); }

    // Where lines go besides the capture list: stderr and an optional file.
    // A line repeated straight after itself is written once and then counted
    // (sinks still get every one). The file is bounded: past maxFileBytes it
    // becomes PATH.1, replacing the older one, and a fresh file starts.
    static constexpr size_t kDefaultMaxFileBytes = 512 * 1024;
    static void SetFile(const std::string& path, size_t maxFileBytes = kDefaultMaxFileBytes);
    // Deletes PATH.1, the rotated older file, to give its room back (a full disk).
    static void DropOlderFile();
    static void SetStderr(bool on);
    static void CloseFile();

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sinkId_;
};

}  // namespace k9
