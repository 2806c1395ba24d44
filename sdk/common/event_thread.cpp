/*
 * Runs delayed jobs in order of due time, on a lazily started thread or, without threads, from a
 * frame job. Post, Stop and the run loops share the job map under mutex_, which is released while
 * a job runs so that the job may post more. Stop joins the thread, so a job on it must not call
 * Stop.
 */
#include "sdk/common/event_thread.h"

#include "engine/core/threads.h"

namespace sdk {

void EventThread::Post(double delaySeconds, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (!k9::kHasThreads) {
        if (!frameJob_) frameJob_ = k9::FrameJobs::Add([this] { RunDue(); });
        stop_ = false;
    } else if (!thread_.joinable()) {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    // The sequence number keeps keys unique: equal due times with numbers 4 and 5 run 4 first.
    jobs_.emplace(std::make_pair(due, seq_++), std::move(job));
    cv_.notify_all();
}

void EventThread::Stop() {
    std::thread t;
    decltype(jobs_) dropped;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Dropped jobs are destroyed after the lock is released, as their captures may run
        // arbitrary code.
        dropped.swap(jobs_);
        if (frameJob_) k9::FrameJobs::Remove(std::exchange(frameJob_, 0));
        t = std::move(thread_);
        cv_.notify_all();
    }
    // Joined without the lock, which Run needs in order to see stop_ and leave.
    if (t.joinable()) t.join();
    std::lock_guard lock(mutex_);
    idleCv_.notify_all();
}

void EventThread::WaitIdle() {
    if (!k9::kHasThreads) return RunDue();
    auto now = Clock::now();
    std::unique_lock lock(mutex_);
    idleCv_.wait(lock, [&] { return stop_ || (!running_ && (jobs_.empty() || jobs_.begin()->first.first > now)); });
}

void EventThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            idleCv_.notify_all();
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            continue;
        }
        auto first = jobs_.begin();
        if (first->first.first > Clock::now()) {
            cv_.wait_until(lock, first->first.first);
            continue;
        }
        auto job = std::move(first->second);
        jobs_.erase(first);
        running_ = true;
        lock.unlock();
        job();
        // Frees the captures before WaitIdle can see the job as done.
        job = nullptr;
        lock.lock();
        running_ = false;
        idleCv_.notify_all();
    }
    idleCv_.notify_all();
}
void EventThread::RunDue() {
    // Fixed once, so jobs that keep posting cannot hold up the frame.
    const auto now = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_ && !jobs_.empty() && jobs_.begin()->first.first <= now) {
        auto first = jobs_.begin();
        auto job = std::move(first->second);
        jobs_.erase(first);
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace sdk
