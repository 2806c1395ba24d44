#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/common/event_thread.h"

namespace {

struct Recorder {
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    void Add(int i) {
        std::lock_guard lock(m);
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
    }
};

TEST(SdkEventThread, RunsJobsDueTogetherInPostingOrderOffTheCallersThread) {
    sdk::EventThread t;
    Recorder r;
    for (int i = 0; i < 20; ++i) t.Post(0, [&r, i] { r.Add(i); });
    t.Post(0.001, [&r] { r.Add(100); });  // due later: runs after all of them
    for (;;) {                            // the 1 ms job may fall just after a WaitIdle's "now"
        t.WaitIdle();
        std::lock_guard lock(r.m);
        if (r.order.size() == 21) break;
    }
    std::vector<int> want;
    for (int i = 0; i < 20; ++i) want.push_back(i);
    want.push_back(100);
    EXPECT_EQ(r.order, want);
    for (auto id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(SdkEventThread, WaitIdleLeavesLaterJobsAndStopDropsThemButAPostStartsAgain) {
    sdk::EventThread t;
    std::atomic<int> ran{0}, late{0};
    t.Post(0, [&] { ++ran; });
    t.Post(3600, [&] { ++late; });  // a video's end, an hour away
    t.WaitIdle();                   // returns: it does not wait for the hour
    EXPECT_EQ(ran.load(), 1);
    t.Stop();
    EXPECT_EQ(late.load(), 0);
    t.Post(0, [&] { ++ran; });
    t.WaitIdle();
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(late.load(), 0);
}

}  // namespace
