/*
 * Follows a dialog request from the caller to its answer. ScopedFakeDialogs takes the place of the
 * Dialogs service, records each request and answers from queued buttons or items, or with a
 * default when nothing is queued. A thread that asks is held waiting while the main context shows
 * the box, so those tests must run the scheduler until it is idle before they look at the answer.
 * The last tests use the real Qt message box and the accessor that keeps a single window per type.
 */
#include "framework/Dialogs.h"
#include "framework/Thread.h"
#include "framework/WindowAccessor.h"

#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Lets a test give a thread its body as a lambda. The lambdas mostly capture the test's locals by
// reference, so the test has to run the scheduler to idle before it returns.
class AskingThread : public Thread {
public:
    explicit AskingThread(std::function<void()> f) : f_(std::move(f)) {}

protected:
    void Event_Run() override { f_(); }

private:
    std::function<void()> f_;
};

class DialogsTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so threads that are left over finish while
    // the fake service is still in place.
    void TearDown() override { EXPECT_TRUE(Scheduler::instance().runUntilIdle(5000)); }
    ScopedFakeDialogs dialogs;
};

TEST_F(DialogsTest, MessageTextKeepsCarriageReturns) {
    const QString text = "Copy Error\r\rA copy error was encountered.";
    MsgBox(text);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const DialogRequest& r = dialogs.requests()[0];
    EXPECT_EQ(r.kind, DialogKind::Message);
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.buttons, DialogButtons::OK);
    EXPECT_EQ(r.icon, DialogIcon::None);
}

TEST_F(DialogsTest, DisplayTurnsEachLineEndIntoOneBreak) {
    // A CR LF pair is one line end, while two CRs are two. Replacing every CR on its own would
    // turn a CR LF b into two breaks.
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"a\rb", "a\nb"}, {"a\r\rb", "a\n\nb"}, {"a\r\nb", "a\nb"},
        {"a\nb", "a\nb"}, {"plain", "plain"},   {"\r", "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::displayText(c.in), QString(c.shown)) << c.in;
}

TEST_F(DialogsTest, UnscriptedAnswersAreTheDefaultButtonOrCancel) {
    EXPECT_EQ(Dialogs::instance().message("a"), DialogButton::OK);
    EXPECT_EQ(Dialogs::instance().message("b", DialogIcon::Note, DialogButtons::OKCancel),
              DialogButton::OK);
    EXPECT_TRUE(Dialogs::instance().askYesNo("c"));
    // With nothing queued, a file or folder dialog acts as cancelled and returns a nil item.
    EXPECT_TRUE(Dialogs::instance().selectFolder("Select").isNil());
    EXPECT_TRUE(Dialogs::instance().openFile("Open").isNil());
    EXPECT_TRUE(Dialogs::instance().saveFile("Save").isNil());
}

TEST_F(DialogsTest, FileDialogRequestsAreRecordedAndAnsweredFromTheQueue) {
    const FolderItem music("/home/u/Music");
    const FolderItem chosen("/home/u/Music/iTunes");
    // Answers are taken in the order they were queued, whatever the kind of dialog. The nil item
    // in second place plays a cancelled openFile.
    dialogs.queueItem(chosen);
    dialogs.queueItem(FolderItem());
    dialogs.queueItem(FolderItem("/tmp/out.tab"));
    EXPECT_EQ(Dialogs::instance().selectFolder("Select the iTunes Music Folder", music), chosen);
    EXPECT_TRUE(Dialogs::instance().openFile("Where is iTunes Music Library.XML?", music).isNil());
    EXPECT_EQ(Dialogs::instance().saveFile("Save", music, "Korvessa Export.tab").path(),
              "/tmp/out.tab");

    const auto& r = dialogs.requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, DialogKind::SelectFolder);
    EXPECT_EQ(r[0].title, "Select the iTunes Music Folder");
    EXPECT_EQ(r[0].startFolder, music);
    EXPECT_EQ(r[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(r[2].kind, DialogKind::SaveFile);
    EXPECT_EQ(r[2].defaultName, "Korvessa Export.tab");
    // File dialogs show up in requests() but not in messages().
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DialogsTest, QuestionFromAThreadIsAnsweredByTheMainContext) {
    // No differs both from the initial value of answer and from the default for a Yes/No box, so
    // getting it proves that the queued answer reached the thread.
    dialogs.queueButton(DialogButton::No);
    DialogButton answer = DialogButton::OK;
    bool resumed = false;
    auto t = std::make_shared<AskingThread>([&] {
        answer = Dialogs::instance().message("Go on?", DialogIcon::Caution, DialogButtons::YesNo,
                                             "Copy Error");
        resumed = true;
    });
    // Runs at the moment the box is shown. The asking thread must then be suspended inside
    // message(), with the line after the call not yet reached.
    dialogs.setOnRequest([&](const DialogRequest&) {
        EXPECT_EQ(Thread::current(), nullptr) << "shown on a fiber";
        EXPECT_EQ(t->state(), Thread::State::Waiting);
        EXPECT_FALSE(resumed);
    });
    t->Run();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(answer, DialogButton::No);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, "Copy Error");
    EXPECT_EQ(dialogs.requests()[0].icon, DialogIcon::Caution);
    EXPECT_EQ(dialogs.requests()[0].buttons, DialogButtons::YesNo);
}

TEST_F(DialogsTest, QuestionsOfSeveralThreadsAreShownInTurnAndEachGetsItsAnswer) {
    dialogs.queueButton(DialogButton::Yes);
    dialogs.queueButton(DialogButton::No);
    dialogs.queueButton(DialogButton::Cancel);
    std::vector<DialogButton> got(3, DialogButton::OK);
    int asked = 0;
    int showing = 0;
    bool overlapped = false;
    dialogs.setOnRequest([&](const DialogRequest& r) {
        // showing holds the number of boxes already open, so anything but 0 on entry means that
        // one box was opened on top of another.
        if (showing++) overlapped = true;
        // While the first box is up its modal loop runs: the other threads ask meanwhile.
        if (r.text == "q0") {
            // Keeps the first box up until all three threads have asked. Without this the boxes
            // might never compete, and the overlap check would prove nothing.
            EXPECT_TRUE(Scheduler::instance().runUntil([&] { return asked == 3; }));
        }
        --showing;
    });
    const DialogButtons kinds[] = {DialogButtons::YesNo, DialogButtons::YesNo,
                                   DialogButtons::OKCancel};
    for (int i = 0; i < 3; ++i) {
        // i is captured by value because the loop variable changes and is gone by the time the
        // threads run. The other captures outlive the threads, since runUntilIdle is called below
        // in the same scope.
        Thread::start<AskingThread>([&, i] {
            // The staggered sleeps make the threads ask in the order q0, q1, q2, which the queued
            // answers rely on.
            Thread::current()->Sleep(i);
            ++asked;
            got[size_t(i)] =
                Dialogs::instance().message(QString("q%1").arg(i), DialogIcon::None, kinds[i]);
        });
    }
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(dialogs.messages(), (QStringList{"q0", "q1", "q2"}));
    // The three answers differ from each other and from the initial OK, so a swapped or lost one
    // would show.
    EXPECT_EQ(got, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No,
                                              DialogButton::Cancel}));
}

TEST_F(DialogsTest, FolderDialogFromAThreadReturnsTheChosenItem) {
    dialogs.queueItem(FolderItem("/media/backup"));
    FolderItem got;
    Thread::start<AskingThread>([&] { got = Dialogs::instance().selectFolder("Choose"); });
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(got.path(), "/media/backup");
}

TEST_F(DialogsTest, QuestionOutlivingItsDialogsServiceGetsTheDefaultAnswer) {
    // Neither this value nor the queued No can come from an OK/Cancel default, so OK at the end
    // can only be the default answer.
    DialogButton got = DialogButton::Yes;
    {
        // Takes over from the fixture's fake until the block ends, so the thread's question goes
        // to this one.
        ScopedFakeDialogs shortLived;
        shortLived.queueButton(DialogButton::No);
        Thread::start<AskingThread>([&] {
            got = Dialogs::instance().message("q", DialogIcon::None, DialogButtons::OKCancel);
        });
        Scheduler::instance().runPass(); // asked, not yet shown
    }
    // The service is gone with the request still pending. If that did not release the thread, it
    // would wait on and the scheduler would not become idle in time.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(5000));
    EXPECT_EQ(got, DialogButton::OK);
    // The orphaned question must not pass to the fixture's fake, which is in charge again.
    EXPECT_TRUE(dialogs.requests().empty());
}

// The Qt implementation, driven the way a person would: the box shows the text with line
// breaks, and the pressed button comes back.
class ShownQtDialogs : public QtDialogs {
public:
    using QtDialogs::show;
};

TEST(QtDialogsTest, MessageBoxShowsLineBreaksAndReturnsThePressedButton) {
    struct Case {
        DialogButtons buttons;
        QMessageBox::StandardButton press;
        DialogButton want;
    } cases[] = {
        {DialogButtons::YesNo, QMessageBox::No, DialogButton::No},
        {DialogButtons::YesNo, QMessageBox::Yes, DialogButton::Yes},
        {DialogButtons::OKCancel, QMessageBox::Cancel, DialogButton::Cancel},
        {DialogButtons::OK, QMessageBox::Ok, DialogButton::OK},
    };
    for (const auto& c : cases) {
        QString shownText;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        // Has to be set up before show(), which blocks in the modal loop. The zero timer fires
        // inside that loop, when the box is already the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Text and icon are copied out before the click, because the click ends the modal loop
            // and the box need not exist after show() returns.
            shownText = box->text();
            shownIcon = box->icon();
            box->button(c.press)->click();
        });
        DialogRequest r;
        r.text = "Copy Error\r\rGo on?";
        r.icon = DialogIcon::Caution;
        r.buttons = c.buttons;
        r.title = "Copy Error";
        ShownQtDialogs qt;
        EXPECT_EQ(qt.show(r).button, c.want);
        EXPECT_EQ(shownText, "Copy Error\n\nGo on?");
        EXPECT_EQ(shownIcon, QMessageBox::Warning);
    }
}

// A type local to this file, so no other code can have created its single window before the test
// starts.
class Palette : public QWidget {};

TEST(WindowAccessorTest, ClosedOrDestroyedWindowIsCreatedAnew) {
    // Neither exists() nor peek() may create the window; get() alone does that, and later calls
    // return the same one.
    EXPECT_FALSE(Single<Palette>::exists());
    EXPECT_EQ(Single<Palette>::peek(), nullptr);
    Palette* first = &Single<Palette>::get();
    EXPECT_EQ(&Single<Palette>::get(), first);
    EXPECT_TRUE(Single<Palette>::exists());

    first->show();
    first->close(); // deletion is deferred, yet the window is gone for the program
    EXPECT_FALSE(Single<Palette>::exists());
    Palette* second = &Single<Palette>::get();
    // The first window is still allocated while its deletion is pending, so its address cannot
    // have been reused and the comparison is meaningful.
    EXPECT_NE(second, first);

    // Destroyed directly this time, without close(), and the accessor must notice that too. The
    // third window is not compared with this one, because its address may be reused.
    delete second;
    EXPECT_FALSE(Single<Palette>::exists());
    Palette* third = &Single<Palette>::get();
    EXPECT_TRUE(Single<Palette>::exists());
    delete third;
    // No event loop runs here, so the pending deletion of the first window is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
