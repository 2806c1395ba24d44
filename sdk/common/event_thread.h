#pragma once
// An SDK stand-in's own thread: loads complete and events are raised here,
// after a simulated network latency, as a real SDK raises them on its threads.
// Each stand-in (mobile ads, Unity Ads) runs one. In a build without threads
// the jobs run on the main thread between frames instead, at the same times.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace sdk {

class EventThread {
public:
    EventThread() = default;
    ~EventThread() { Stop(); }
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Runs job on the SDK thread after delaySeconds; jobs due together run in posting order.
    void Post(double delaySeconds, std::function<void()> job);
    // Drops what is pending and joins the thread. The next Post starts it again.
    void Stop();
    // Blocks until every job due by now has run; later ones (a video's end) are not waited for.
    void WaitIdle();

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    // Runs the jobs due by now on the calling thread (builds without threads).
    void RunDue();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idleCv_;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> jobs_;
    uint64_t seq_ = 0;
    bool stop_ = false;
    bool running_ = false;
    std::thread thread_;
    int frameJob_ = 0;
};

}  // namespace sdk
