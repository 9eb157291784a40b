/*
 * A worker thread takes jobs from a deque; one mutex guards the deque and both flags, and one
 * condition variable signals new work, idleness and stopping.
 */
#include "job_queue.h"

namespace wizard {

JobQueue::JobQueue(Deliver deliver) : m_deliver(std::move(deliver)), m_thread([this] { run(); }) {}

JobQueue::~JobQueue() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

void JobQueue::add(std::function<void()> work, std::function<void()> done) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({std::move(work), std::move(done)});
    }
    // Everyone is woken: waking one could pick a waitUntilIdle caller and leave the worker asleep.
    m_changed.notify_all();
}

void JobQueue::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_working; });
}

void JobQueue::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) {
            return;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Raised before unlocking, so waitUntilIdle does not take an empty deque for idleness
        // mid-job.
        m_working = true;
        lock.unlock();
        job.work();
        m_deliver(std::move(job.done));
        lock.lock();
        m_working = false;
        m_changed.notify_all();
    }
}

}  // namespace wizard
