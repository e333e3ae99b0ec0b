#include "platform/framework/WindowThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/framework/WindowHandle.h"

namespace typoran::platform::framework {

namespace {

struct QueuedCall {
    enum class State { Queued, Running, Done, Cancelled };
    WindowHandle* target;
    std::function<LRESULT()> work;
    State state = State::Queued;
    LRESULT result = 0;
    std::condition_variable finished;  // waited on with WindowsLock()
};

// The window thread's side, all under WindowsLock(). The receiver of the
// posted events is a plain object of the window thread; it goes with the
// application, after which nothing is queued any more.
struct Calls {
    QObject* receiver = nullptr;
    bool ended = false;
    std::vector<std::shared_ptr<QueuedCall>> queued;
};

Calls& TheCalls() {
    static Calls* calls = new Calls;  // never destroyed: threads may still call at exit
    return *calls;
}

void EndLocked(QueuedCall& call, QueuedCall::State state) {
    call.state = state;
    call.finished.notify_all();
}

// The end of the application: every queued call returns, and none is
// queued from now on.
void EndCalls() {
    QObject* receiver = nullptr;
    {
        std::lock_guard lock(WindowsLock());
        Calls& calls = TheCalls();
        calls.ended = true;
        for (auto& call : calls.queued) EndLocked(*call, QueuedCall::State::Cancelled);
        calls.queued.clear();
        receiver = std::exchange(calls.receiver, nullptr);
    }
    // Only the QApplication's own end deletes the receiver, on the window
    // thread; after exit() it is left to the process's end.
    if (receiver != nullptr && QCoreApplication::instance() != nullptr && OnWindowThread()) delete receiver;
}

void RunQueued(const std::shared_ptr<QueuedCall>& call) {
    {
        std::lock_guard lock(WindowsLock());
        if (call->state != QueuedCall::State::Queued) return;
        call->state = QueuedCall::State::Running;
        auto& queued = TheCalls().queued;
        queued.erase(std::remove(queued.begin(), queued.end(), call), queued.end());
    }
    const LRESULT result = call->work();
    std::lock_guard lock(WindowsLock());
    call->result = result;
    EndLocked(*call, QueuedCall::State::Done);
}

// Queues under WindowsLock(); null when the call may not be queued.
std::shared_ptr<QueuedCall> QueueLocked(WindowHandle* target, std::function<LRESULT()> work) {
    Calls& calls = TheCalls();
    if (calls.ended || calls.receiver == nullptr) return nullptr;
    if (target != nullptr && !IsLiveLocked(target)) return nullptr;
    auto call = std::make_shared<QueuedCall>();
    call->target = target;
    call->work = std::move(work);
    calls.queued.push_back(call);
    // Posting takes Qt's own queue lock; Qt never calls back into the
    // framework while holding it, so posting under ours cannot deadlock.
    QMetaObject::invokeMethod(
        calls.receiver, [call] { RunQueued(call); }, Qt::QueuedConnection);
    return call;
}

}  // namespace

bool OnWindowThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void StartWindowThread() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    {
        std::lock_guard lock(WindowsLock());
        Calls& calls = TheCalls();
        if (calls.receiver != nullptr || calls.ended) return;
        // Made on whatever thread comes first, and given to the window
        // thread: a worker may call before any window exists.
        calls.receiver = new QObject;
        if (QThread::currentThread() != application->thread()) calls.receiver->moveToThread(application->thread());
    }
    qAddPostRoutine(EndCalls);
    static const bool registered = std::atexit(EndCalls) == 0;
    (void)registered;
}

std::optional<LRESULT> RunOnWindowThread(WindowHandle* target, const std::function<LRESULT()>& work) {
    if (OnWindowThread()) {
        {
            std::lock_guard lock(WindowsLock());
            if (target != nullptr && !IsLiveLocked(target)) return std::nullopt;
        }
        return work();
    }
    StartWindowThread();
    std::unique_lock lock(WindowsLock());
    const auto call = QueueLocked(target, work);
    if (!call) return std::nullopt;
    call->finished.wait(lock, [&] {
        return call->state == QueuedCall::State::Done || call->state == QueuedCall::State::Cancelled;
    });
    if (call->state == QueuedCall::State::Cancelled) return std::nullopt;
    return call->result;
}

void PostToWindowThread(WindowHandle* target, std::function<void()> work) {
    StartWindowThread();
    std::lock_guard lock(WindowsLock());
    QueueLocked(target, [work = std::move(work)] {
        work();
        return LRESULT(0);
    });
}

void CancelCallsLocked(WindowHandle* target) {
    auto& queued = TheCalls().queued;
    std::erase_if(queued, [target](const std::shared_ptr<QueuedCall>& call) {
        if (call->target != target) return false;
        EndLocked(*call, QueuedCall::State::Cancelled);
        return true;
    });
}

}  // namespace typoran::platform::framework
