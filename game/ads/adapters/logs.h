#pragma once
// The ad layer's console writer, filtered by the asset's log level: at None
// only errors get through.
#include <string>

namespace Orvex {

// The console's message kinds.
enum class LogType { Error, Assert, Warning, Log, Exception };

class Logs {
public:
    static void ShowLog(const std::string& message, LogType logType);
};

}  // namespace Orvex
