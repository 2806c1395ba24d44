/*
 * Plain values that cross between game and SDK: sizes, positions and requests go in, event
 * arguments and rewards come out.
 */
#pragma once
// Value types of the mobile ads SDK surface.
#include <map>
#include <string>

namespace sdk::admob {

struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;  // full screen width
    static const AdSize Banner;
    static const AdSize SmartBanner;
    // Compares smart as well, so a 320 by 50 smart size differs from Banner.
    bool operator==(const AdSize&) const = default;
};
// Defined outside the struct because AdSize is incomplete inside its own body; inline lets many
// sources include this header.
inline const AdSize AdSize::Banner{320, 50, false};
inline const AdSize AdSize::SmartBanner{0, 50, true};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* AdPositionName(AdPosition p);

struct AdFailedToLoadEventArgs {
    std::string Message;
};
struct AdErrorEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};
struct InitializationStatus {
    bool ready = true;
};

class AdRequest {
public:
    class Builder {
    public:
        // A key added twice keeps the later value.
        Builder& AddExtra(const std::string& key, const std::string& value) {
            extras_[key] = value;
            return *this;
        }
        // Copies the extras, so the builder can go on to make further requests without changing
        // this one.
        AdRequest Build() const { return AdRequest(extras_); }

    private:
        std::map<std::string, std::string> extras_;
    };

    AdRequest() = default;
    const std::map<std::string, std::string>& Extras() const { return extras_; }

private:
    explicit AdRequest(std::map<std::string, std::string> extras) : extras_(std::move(extras)) {}
    std::map<std::string, std::string> extras_;
};

}  // namespace sdk::admob
