/*
 * Each thread's Queue is made on first use by CurrentQueue, registered under its thread id, and
 * removed by a thread_local QueueOwner when the thread ends. Posted messages sit as MSG entries in
 * `posted`; a cross-thread send pushes a SentMessage onto the target's `sent` deque, and the
 * sender waits on its own queue's condition variable until Answer marks it done. SendMessage,
 * GetMessage and PeekMessage all run ProcessSent first, so two threads sending to each other
 * answer one another instead of both blocking. In this file the registry lock and a queue lock are
 * never held at once.
 */
#include "platform/window/MessageQueue.h"

#include "platform/Thread.h"
#include "platform/window/SdlEvents.h"
#include "platform/window/WindowRegistry.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct Queue;

// A message sent from one thread to a window of another, waiting for its answer.
struct SentMessage
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false; // under the sender's queue lock
    // Answer signals through this queue's lock and condition variable; the shared pointer keeps
    // that queue valid while the message sits in another thread's deque.
    std::shared_ptr<Queue> sender;
};

struct Queue
{
    DWORD threadId = 0;
    std::mutex lock;
    std::condition_variable cv;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    // The quit request is a flag rather than a posted entry, so GetMessage reports it only once
    // `posted` is empty.
    bool quit = false;
    int quitCode = 0;
    // Cleared when the owner thread ends; PostTo and SendMessage check it under the lock, so
    // nothing new lands in a dead queue.
    bool alive = true;
};

struct Queues
{
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<Queue>> byThread;
};

// Never destroyed: the queues of threads that end during process exit still
// unregister from it.
Queues& TheQueues()
{
    static Queues* queues = new Queues;
    return *queues;
}

// Result and done are written together under the sender's lock, so the waiting predicate never
// sees done without the result.
void Answer(SentMessage& message, LRESULT result)
{
    Queue& q = *message.sender;
    {
        std::lock_guard<std::mutex> guard(q.lock);
        message.result = result;
        message.done = true;
    }
    q.cv.notify_all();
}

// Owns the calling thread's queue: when the thread ends, the queue leaves the
// registry and every message still waiting to be answered is answered with 0.
struct QueueOwner
{
    std::shared_ptr<Queue> queue;
    ~QueueOwner()
    {
        // Null when the thread never touched its queue.
        if (!queue) return;
        {
            std::lock_guard<std::mutex> guard(TheQueues().lock);
            // Unregistering first stops new lookups; clearing alive then stops senders that
            // already hold the pointer.
            TheQueues().byThread.erase(queue->threadId);
        }
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard<std::mutex> guard(queue->lock);
            queue->alive = false;
            pending.swap(queue->sent);
            queue->posted.clear();
        }
        // Each waiting sender is answered with 0 instead of waiting forever.
        for (auto& message : pending)
            Answer(*message, 0);
    }
};

std::shared_ptr<Queue> CurrentQueue()
{
    thread_local QueueOwner owner;
    if (!owner.queue) {
        // On first use the queue is registered; a later queue under the same thread id replaces
        // the map entry.
        auto q = std::make_shared<Queue>();
        q->threadId = CurrentThreadId();
        std::lock_guard<std::mutex> guard(TheQueues().lock);
        TheQueues().byThread[q->threadId] = q;
        owner.queue = q;
    }
    return owner.queue;
}

std::shared_ptr<Queue> QueueOfThread(DWORD threadId)
{
    std::lock_guard<std::mutex> guard(TheQueues().lock);
    auto it = TheQueues().byThread.find(threadId);
    return it == TheQueues().byThread.end() ? nullptr : it->second;
}

// Answers the messages other threads sent to the calling thread's windows.
void ProcessSent(Queue& q)
{
    for (;;) {
        std::shared_ptr<SentMessage> message;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (q.sent.empty()) return;
            message = q.sent.front();
            q.sent.pop_front();
        }
        // The procedure runs without the queue lock, so it may post or send to this thread again;
        // messages are answered in arrival order until the deque is empty.
        Answer(*message, CallProc(message->hwnd, message->message, message->wParam, message->lParam));
    }
}

bool PostTo(const std::shared_ptr<Queue>& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!q) return false;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        if (!q->alive) return false;
        q->posted.push_back(MSG{hwnd, message, wParam, lParam, 0});
    }
    q->cv.notify_all();
    return true;
}

} // namespace

void EnsureMessageQueue()
{
    CurrentQueue();
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window posts to the caller's own queue; DispatchMessage later ignores such a message
    // and returns 0.
    if (hwnd == nullptr) return PostTo(CurrentQueue(), nullptr, message, wParam, lParam);
    auto rec = FindWindow(hwnd);
    if (!rec) return false;
    // If the owner thread has ended, QueueOfThread returns null and the post fails.
    return PostTo(QueueOfThread(rec->owner), hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto rec = FindWindow(hwnd);
    if (!rec) return 0;
    // A send to one of the caller's own windows calls the procedure directly, with no queueing.
    if (rec->owner == CurrentThreadId()) return CallProc(hwnd, message, wParam, lParam);
    auto target = QueueOfThread(rec->owner);
    if (!target) return 0;
    auto me = CurrentQueue();
    auto sent = std::make_shared<SentMessage>();
    *sent = SentMessage{hwnd, message, wParam, lParam, 0, false, me};
    {
        std::lock_guard<std::mutex> guard(target->lock);
        if (!target->alive) return 0;
        target->sent.push_back(sent);
    }
    target->cv.notify_all();
    // If A sends to B and B's procedure sends back to A, A answers B from this loop through
    // ProcessSent, and B can then answer A.
    for (;;) {
        ProcessSent(*me);
        std::unique_lock<std::mutex> guard(me->lock);
        if (sent->done) return sent->result;
        // A message that arrived after ProcessSent is answered before waiting.
        if (!me->sent.empty()) continue;
        me->cv.wait(guard, [&] { return sent->done || !me->sent.empty(); });
    }
}

int GetMessage(MSG* msg)
{
    auto q = CurrentQueue();
    for (;;) {
        ProcessSent(*q);
        PumpSdlEvents();
        // With real SDL windows the wait below is capped at 5 ms so the next pass pumps SDL again;
        // otherwise it sleeps until notified.
        const bool poll = MainThreadHasRealWindows();
        std::unique_lock<std::mutex> guard(q->lock);
        if (!q->sent.empty()) continue;
        if (!q->posted.empty()) {
            *msg = q->posted.front();
            q->posted.pop_front();
            // An explicitly posted WM_QUIT also makes this return 0.
            return msg->message == WM_QUIT ? 0 : 1;
        }
        if (q->quit) {
            // The flag clears itself, so the next GetMessage waits again; the exit code travels in
            // wParam.
            q->quit = false;
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, 0};
            return 0;
        }
        auto ready = [&] { return !q->posted.empty() || !q->sent.empty() || q->quit; };
        if (poll)
            q->cv.wait_for(guard, std::chrono::milliseconds(5),
                           ready); // SDL events have no wake-up of their own
        else
            q->cv.wait(guard, ready);
    }
}

// Never blocks; with remove false both the message and the quit flag stay for the next call.
bool PeekMessage(MSG* msg, bool remove)
{
    auto q = CurrentQueue();
    ProcessSent(*q);
    PumpSdlEvents();
    std::lock_guard<std::mutex> guard(q->lock);
    if (!q->posted.empty()) {
        *msg = q->posted.front();
        if (remove) q->posted.pop_front();
        return true;
    }
    if (q->quit) {
        if (remove) q->quit = false;
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, 0};
        return true;
    }
    return false;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool TranslateMessage(const MSG*)
{
    return false;
}

// Only the calling thread's queue is marked; a second call before the quit is taken overwrites the
// exit code.
void PostQuitMessage(int exitCode)
{
    auto q = CurrentQueue();
    {
        std::lock_guard<std::mutex> guard(q->lock);
        q->quit = true;
        q->quitCode = exitCode;
    }
    q->cv.notify_all();
}

} // namespace platform
