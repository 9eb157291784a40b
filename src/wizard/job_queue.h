#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace wizard {

// The one thread a front end gives the windows' background work
// (Desktop::inBackground): jobs run there one at a time, in order, and each
// one's `done` goes back to the front end's own thread through `deliver`.
class JobQueue {
  public:
    using Deliver = std::function<void(std::function<void()> done)>;
    explicit JobQueue(Deliver deliver);
    // Waits for the job under way; the jobs that have not begun are dropped.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    void add(std::function<void()> work, std::function<void()> done);
    // Returns once every job added so far has run and handed on its `done`.
    void waitUntilIdle();

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    void run();

    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread;  // last: it starts once the rest is there
};

}  // namespace wizard
