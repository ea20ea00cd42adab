/*
 * Runs tk::CMessageLoop and tk::CAppModule against this thread's real message queue. Recording
 * filters write into a shared journal so the order in which a message is offered can be compared.
 * Idle handlers post a probe or WM_QUIT so that Run ends by itself. ProbeWindow counts what
 * reaches a window procedure, which tells a dispatched message from one a filter handled. The
 * fixtures drain the queue first, because a message left over from an earlier test would reach
 * this test's filters.
 */
#include "toolkit/message_loop.h"

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/app_module.h"

namespace {

// Both lie at WM_APP or above, clear of system messages. IdleCountAtMessage records every message
// in that range.
constexpr UINT kProbe = WM_APP + 1;
constexpr UINT kProbeAnswered = WM_APP + 2;

// Empties this thread's queue, so that each test starts from nothing waiting.
void DrainQueue() {
    MSG msg;
    // With PM_REMOVE and no range, each call takes whatever waits, of any kind. The loop stops at
    // the first call that finds nothing.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Records the messages offered to it in a shared journal; handles those it is told to.
class RecordingFilter : public tk::CMessageFilter {
public:
    RecordingFilter(std::string name, std::vector<std::string>& journal, UINT handles = 0)
        : m_name(std::move(name)), m_journal(journal), m_handles(handles) {}

    // A probe is always journalled, and so is the handled message. With the default handles of 0,
    // only message 0 counts as handled, so a probe is journalled and the filter returns false.
    bool PreTranslateMessage(MSG* msg) override {
        if (msg->message == kProbe || msg->message == m_handles) {
            m_journal.push_back(m_name);
        }
        return msg->message == m_handles;
    }

private:
    std::string m_name;
    // This is a reference: the vector must outlive the filter. All filters in a test share one
    // journal, so its order is the order of the offer.
    std::vector<std::string>& m_journal;
    UINT m_handles;
};

// A message-only window that notes what reaches its window procedure.
class ProbeWindow {
public:
    ProbeWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        // In a later test the class already exists and RegisterClassA fails, but CreateWindowExA
        // still finds the class from the first registration.
        windowClass.lpszClassName = "QuorvelLoopProbe";
        ::RegisterClassA(&windowClass);
        // HWND_MESSAGE makes a message-only window. It receives the probes posted to it but is
        // never shown.
        m_window = ::CreateWindowExA(0, "QuorvelLoopProbe", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                     nullptr, ::GetModuleHandleA(nullptr), nullptr);
        // The count is static and shared by every instance. Each construction resets it to zero,
        // so only one probe window should live at a time.
        s_dispatched = 0;
    }
    ~ProbeWindow() { ::DestroyWindow(m_window); }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    HWND Handle() const { return m_window; }
    static int Dispatched() { return s_dispatched; }

private:
    // Only kProbe is counted; every message still goes on to DefWindowProcA.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kProbe) {
            ++s_dispatched;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window;
    static int s_dispatched;
};
int ProbeWindow::s_dispatched = 0;

// Posts a probe on the first idle pass and the quit message on the next one.
class ProbeThenQuit : public tk::CIdleHandler {
public:
    explicit ProbeThenQuit(HWND target) : m_target(target) {}
    // Trace: the queue is empty, so pass 1 posts kProbe. The loop offers the probe and dispatches
    // it, the queue empties again, and pass 2 posts WM_QUIT, so Run returns 0.
    bool OnIdle() override {
        if (++m_calls == 1) {
            ::PostMessageA(m_target, kProbe, 0, 0);
        } else {
            ::PostQuitMessage(0);
        }
        return true;
    }

private:
    HWND m_target;
    int m_calls = 0;
};

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override { DrainQueue(); }
    void TearDown() override { DrainQueue(); }
};

TEST_F(MessageLoopTest, RunReturnsTheQuitCode) {
    // A new loop for each code. The WM_QUIT is already waiting when Run starts, and its wParam,
    // whether zero or negative, is what Run returns.
    for (const int code : {0, 1, 2, 42, -3}) {
        tk::CMessageLoop loop;
        ::PostQuitMessage(code);
        EXPECT_EQ(loop.Run(), code);
    }
}

TEST_F(MessageLoopTest, OffersMessagesToTheNewestFilterFirst) {
    std::vector<std::string> journal;
    RecordingFilter first("first", journal), second("second", journal), third("third", journal);
    ProbeWindow window;
    ProbeThenQuit idle(window.Handle());
    tk::CMessageLoop loop;
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    loop.AddMessageFilter(&third);
    loop.AddIdleHandler(&idle);

    loop.Run();

    // third was registered last and is offered first. No filter handles kProbe, so all three
    // journal it and the probe still reaches the window.
    EXPECT_EQ(journal, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(ProbeWindow::Dispatched(), 1) << "a message no filter handles is dispatched";
}

TEST_F(MessageLoopTest, AFilterThatHandlesAMessageEndsTheOffer) {
    std::vector<std::string> journal;
    RecordingFilter older("older", journal), handler("handler", journal, kProbe),
        newest("newest", journal);
    ProbeWindow window;
    ProbeThenQuit idle(window.Handle());
    tk::CMessageLoop loop;
    loop.AddMessageFilter(&older);
    loop.AddMessageFilter(&handler);
    loop.AddMessageFilter(&newest);
    loop.AddIdleHandler(&idle);

    loop.Run();

    // newest journals and passes on. handler journals and returns true, which stops the offer
    // before older and keeps the probe from the window procedure.
    EXPECT_EQ(journal, (std::vector<std::string>{"newest", "handler"}));
    EXPECT_EQ(ProbeWindow::Dispatched(), 0) << "a handled message is not dispatched";
}

TEST_F(MessageLoopTest, RemovedFiltersAndDuplicatesAreNotOffered) {
    std::vector<std::string> journal;
    RecordingFilter kept("kept", journal), removed("removed", journal);
    tk::CMessageLoop loop;
    // Adding a filter already registered returns false, and so does removing one that is not
    // registered.
    EXPECT_TRUE(loop.AddMessageFilter(&kept));
    EXPECT_FALSE(loop.AddMessageFilter(&kept));
    EXPECT_TRUE(loop.AddMessageFilter(&removed));
    EXPECT_TRUE(loop.RemoveMessageFilter(&removed));
    EXPECT_FALSE(loop.RemoveMessageFilter(&removed));

    MSG msg{};
    msg.message = kProbe;
    // When no filter handles the message, the loop's PreTranslateMessage returns false.
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    EXPECT_EQ(journal, (std::vector<std::string>{"kept"}));
}

// A filter that unregisters itself and an older one while it is being offered a
// message, as a dialog that closes does.
class SelfRemovingFilter : public tk::CMessageFilter {
public:
    SelfRemovingFilter(tk::CMessageLoop& loop, tk::CMessageFilter* other)
        : m_loop(loop), m_other(other) {}
    bool PreTranslateMessage(MSG*) override {
        // This filter is the newest, so it runs first and removes itself and the filter next in
        // line. The rest of the offer still reaches oldest.
        m_loop.RemoveMessageFilter(this);
        m_loop.RemoveMessageFilter(m_other);
        return false;
    }

private:
    tk::CMessageLoop& m_loop;
    tk::CMessageFilter* m_other;
};

TEST_F(MessageLoopTest, AFilterMayRemoveFiltersWhileTheOfferRuns) {
    std::vector<std::string> journal;
    RecordingFilter oldest("oldest", journal), removedByOther("removed", journal);
    tk::CMessageLoop loop;
    SelfRemovingFilter remover(loop, &removedByOther);
    loop.AddMessageFilter(&oldest);
    loop.AddMessageFilter(&removedByOther);
    loop.AddMessageFilter(&remover);

    MSG msg{};
    msg.message = kProbe;
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    // removedByOther is not offered: a removal takes effect within the offer already running.
    EXPECT_EQ(journal, (std::vector<std::string>{"oldest"}));
}

// While an offer runs, a filter removes itself and registers another, then comes back.
TEST_F(MessageLoopTest, FiltersAddedDuringAnOfferWaitForTheNextOne) {
    std::vector<std::string> journal;
    RecordingFilter oldest("oldest", journal), added("added", journal);
    tk::CMessageLoop loop;
    struct Swapper : tk::CMessageFilter {
        Swapper(tk::CMessageLoop& l, tk::CMessageFilter* a, std::vector<std::string>& j)
            : loop(l), add(a), journal(j) {}
        // Re-adding itself after the added filter makes it the newest again, so the order from
        // newest becomes swapper, added, oldest.
        bool PreTranslateMessage(MSG*) override {
            journal.push_back("swapper");
            loop.RemoveMessageFilter(this);
            loop.AddMessageFilter(add);
            loop.AddMessageFilter(this);
            return false;
        }
        tk::CMessageLoop& loop;
        tk::CMessageFilter* add;
        std::vector<std::string>& journal;
    } swapper(loop, &added, journal);
    loop.AddMessageFilter(&oldest);
    loop.AddMessageFilter(&swapper);

    MSG msg{};
    msg.message = kProbe;
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    // added was registered during this offer, yet only oldest follows the swapper.
    EXPECT_EQ(journal, (std::vector<std::string>{"swapper", "oldest"}));
    journal.clear();
    // On this offer the swapper's AddMessageFilter(add) returns false, because added is already
    // registered, so added keeps its place.
    EXPECT_FALSE(loop.PreTranslateMessage(&msg));
    EXPECT_EQ(journal, (std::vector<std::string>{"swapper", "added", "oldest"}))
        << "newest first: the swapper came back after the one it added";
    // Removing and re-adding on each offer leaves the swapper registered exactly once.
    EXPECT_FALSE(loop.AddMessageFilter(&swapper)) << "registered once";
}

class CountingIdle : public tk::CIdleHandler {
public:
    bool OnIdle() override {
        ++m_calls;
        return true;
    }
    int Calls() const { return m_calls; }

private:
    int m_calls = 0;
};

// Notes how many idle passes had run when each message arrived.
class IdleCountAtMessage : public tk::CMessageFilter {
public:
    explicit IdleCountAtMessage(const CountingIdle& idle) : m_idle(idle) {}
    bool PreTranslateMessage(MSG* msg) override {
        // Records the idle count only for messages at WM_APP or above, so timers and system
        // messages leave no entry.
        if (msg->message >= WM_APP) {
            m_counts.push_back(m_idle.Calls());
        }
        return false;
    }
    std::vector<int> m_counts;

private:
    const CountingIdle& m_idle;
};

TEST_F(MessageLoopTest, OneIdlePassPerEmptyingOfTheQueueInRegistrationOrder) {
    std::vector<std::string> order;
    struct NamedIdle : tk::CIdleHandler {
        NamedIdle(const char* n, std::vector<std::string>& o) : name(n), order(o) {}
        bool OnIdle() override {
            order.push_back(name);
            // Returning true does not earn another pass while nothing new arrives.
            return true;  // asking for more still gives one pass
        }
        const char* name;
        std::vector<std::string>& order;
    } first("first", order), second("second", order);

    CountingIdle counter;
    IdleCountAtMessage filter(counter);
    tk::CMessageLoop loop;
    loop.AddIdleHandler(&first);
    loop.AddIdleHandler(&second);
    loop.AddIdleHandler(&counter);
    loop.AddMessageFilter(&filter);

    // Three messages wait together: no idle pass between them, none before the first
    // (the queue is not empty at the start), one after the batch, which then sees WM_QUIT.
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP, 0, 0);
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP + 1, 0, 0);
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP + 2, 0, 0);
    struct QuitOnSecondPass : tk::CIdleHandler {
        bool OnIdle() override {
            ::PostQuitMessage(9);
            return false;
        }
    } quitter;
    // Registered last, so it runs after counter in the same pass. It posts WM_QUIT on its first
    // call, and Run returns 9 with no second pass.
    loop.AddIdleHandler(&quitter);

    EXPECT_EQ(loop.Run(), 9);
    // The three posted messages are all handled before any idle pass, so each sees a count of 0.
    EXPECT_EQ(filter.m_counts, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(counter.Calls(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

struct IdleMessageCase {
    UINT message;
    bool startsIdle;
};

// Lets gtest show the parameter as the message number in hex in test names and failures.
void PrintTo(const IdleMessageCase& c, std::ostream* out) {
    *out << "message 0x" << std::hex << c.message;
}

// Whether a message starts a new idle pass, seen from the loop running for real: the
// first idle pass posts the message and starts a timer. A message that starts idle
// brings the second pass at once; one that does not leaves the loop waiting until the
// timer's WM_TIMER arrives. The timer does not measure anything: it only wakes the loop.
// The handler always asks for more idle work, which must not bring a pass of its own.
class IdleAfterMessage : public tk::CIdleHandler, public tk::CMessageFilter {
public:
    explicit IdleAfterMessage(UINT message) : m_message(message) {}

    bool OnIdle() override {
        ++m_passes;
        // Pass 1 posts the message to this thread and starts a 100 ms thread timer. With a null
        // window, SetTimer returns the timer id that KillTimer needs later.
        if (m_passes == 1) {
            ::PostThreadMessageA(::GetCurrentThreadId(), m_message, 0, 0);
            m_timer = ::SetTimer(nullptr, 0, 100, nullptr);
        } else {
            // Whether WM_TIMER came before this pass is the result. For WM_APP the pass follows
            // the message at once and the value is false; for WM_MOUSEMOVE the loop waits for the
            // timer and the value is true.
            m_timerHadFiredAtSecondPass = m_timerFired;
            ::KillTimer(nullptr, m_timer);
            ::PostQuitMessage(0);
        }
        return true;
    }

    bool PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_TIMER) {
            m_timerFired = true;
        }
        // WM_TIMER returns false and goes on to dispatch. The posted message is handled here
        // because it has no window to dispatch to.
        return msg->message == m_message;  // thread messages need no dispatch
    }

    bool m_timerHadFiredAtSecondPass = false;

private:
    UINT m_message;
    UINT_PTR m_timer = 0;
    int m_passes = 0;
    bool m_timerFired = false;
};

class IdleMessageTest : public ::testing::TestWithParam<IdleMessageCase> {
protected:
    void SetUp() override { DrainQueue(); }
};

TEST_P(IdleMessageTest, StartsANewIdlePassOrNot) {
    const IdleMessageCase& c = GetParam();
    // The static classification must agree with what the live loop does in the rest of the test.
    EXPECT_EQ(tk::CMessageLoop::IsIdleMessage(MSG{nullptr, c.message, 0, 0, 0, {}}), c.startsIdle)
        << "message 0x" << std::hex << c.message;

    IdleAfterMessage scenario(c.message);
    tk::CMessageLoop loop;
    loop.AddIdleHandler(&scenario);
    loop.AddMessageFilter(&scenario);
    loop.Run();
    // The timer has fired by the second pass exactly when the message does not start idle.
    EXPECT_EQ(scenario.m_timerHadFiredAtSecondPass, !c.startsIdle)
        << "message 0x" << std::hex << c.message;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, IdleMessageTest,
    ::testing::Values(IdleMessageCase{WM_MOUSEMOVE, false}, IdleMessageCase{WM_NCMOUSEMOVE, false},
                      IdleMessageCase{WM_PAINT, false}, IdleMessageCase{0x0118, false},
                      IdleMessageCase{WM_APP, true}, IdleMessageCase{WM_KEYDOWN, true},
                      IdleMessageCase{WM_COMMAND, true}));

TEST(AppModule, KeepsOneLoopPerThread) {
    tk::CAppModule module;
    tk::CMessageLoop loop, other;
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    EXPECT_TRUE(module.AddMessageLoop(&loop));
    // A second loop on the same thread is refused, and the first one stays registered.
    EXPECT_FALSE(module.AddMessageLoop(&other));
    EXPECT_EQ(module.GetMessageLoop(), &loop);
    // The next thread id is only expected to have no loop registered.
    EXPECT_EQ(module.GetMessageLoop(::GetCurrentThreadId() + 1), nullptr);
    EXPECT_TRUE(module.RemoveMessageLoop());
    // Removal acts on the calling thread, and a second removal finds nothing.
    EXPECT_FALSE(module.RemoveMessageLoop());
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
}

struct RegisterArgs {
    tk::CAppModule* module;
    tk::CMessageLoop* loop;
};

DWORD WINAPI RegisterOnThisThread(void* p) {
    auto* args = static_cast<RegisterArgs*>(p);
    // The exit code records whether registration succeeded; the test reads the module instead.
    return args->module->AddMessageLoop(args->loop) ? 1 : 0;
}

TEST(AppModule, ALoopRegisteredOnAnotherThreadIsNotThisThreads) {
    tk::CAppModule module;
    tk::CMessageLoop loop;
    RegisterArgs args{&module, &loop};
    DWORD threadId = 0;
    const HANDLE thread = ::CreateThread(nullptr, 0, RegisterOnThisThread, &args, 0, &threadId);
    ASSERT_NE(thread, nullptr);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);

    // The loop is kept under the worker's id after that thread has ended.
    EXPECT_EQ(module.GetMessageLoop(threadId), &loop);
    EXPECT_EQ(module.GetMessageLoop(), nullptr);
    EXPECT_FALSE(module.RemoveMessageLoop()) << "removal only touches the calling thread's";
}

TEST(AppModule, RegistrationEndsWithItsScope) {
    tk::CAppModule module;
    tk::CMessageLoop loop;
    {
        tk::MessageLoopRegistration registration(module, loop);
        EXPECT_EQ(module.GetMessageLoop(), &loop);
        // Unregister ends the registration early. The loop added again by hand below is still
        // registered after the scope, so the destructor does not remove it a second time.
        registration.Unregister();
        EXPECT_EQ(module.GetMessageLoop(), nullptr);
        EXPECT_TRUE(module.AddMessageLoop(&loop));  // not removed a second time below
    }
    EXPECT_EQ(module.GetMessageLoop(), &loop);
}

}  // namespace
