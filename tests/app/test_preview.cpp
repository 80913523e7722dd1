// The song preview: deferred loading, space to play and stop, and Open Movie.
#include "app/SongPreview.h"
#include "app/test_toolbar_fixture.h"
#include "platform/Media.h"
#include "platform/MoviePlayer.h"
#include "platform/QuickTimePlayer.h"
#include "support/FakeAudioOutputs.h"
#include "support/SampleIpod.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QThread>

namespace {

// A player that records what it is asked to do.
class FakePlayer : public SongPreview::Player {
public:
    // The one value the fake gives back: 1 while playing, 0 when stopped. It lets a key press tell
    // whether to play or to stop.
    double rate() const override { return playing ? 1 : 0; }
    void play() override {
        // The loaded file's name is part of the entry, so a play that came before its load would
        // read "play nothing".
        calls << "play " + (loaded.isNil() ? QStringLiteral("nothing") : loaded.name());
        playing = true;
    }
    void stop() override {
        calls << "stop";
        playing = false;
    }
    // Loading neither starts nor stops the fake; a play that follows has to come from a call of
    // its own.
    void load(const FolderItem& f) override {
        calls << "load " + f.name();
        loaded = f;
    }
    QStringList calls;
    FolderItem loaded;
    bool playing = false;
};

class PreviewTest : public ShellWindowTest {
protected:
    // Four bytes are enough for a file that only has to exist. EXPECT_TRUE is used because
    // ASSERT_TRUE cannot stand in a function that returns a value.
    FolderItem makeFile(const QString& name) {
        const QString path = tmp.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        return FolderItem(path);
    }
    FakePlayer player;
};

// The first entry loads the song and clears the pending item, so the second finds nothing to do.
TEST_F(PreviewTest, APendingSongIsLoadedOnTheFirstEntryOnly) {
    Module1::QuicktimeSongToOpen = makeFile("a.mp3");
    SongPreview::mouseEnter(player);
    SongPreview::mouseEnter(player);
    EXPECT_EQ(player.calls, QStringList{"load a.mp3"});
    EXPECT_TRUE(Module1::QuicktimeSongToOpen.isNil());
}

// The first press loads the pending song and plays it, which makes rate() 1; the second sees that
// rate and stops, with no second load.
TEST_F(PreviewTest, SpacePlaysThePendingSongAndSpaceAgainStopsIt) {
    Module1::QuicktimeSongToOpen = makeFile("b.m4a");
    EXPECT_TRUE(SongPreview::keyDown(player, " "));
    EXPECT_TRUE(SongPreview::keyDown(player, " "));
    EXPECT_EQ(player.calls, (QStringList{"load b.m4a", "play b.m4a", "stop"}));
}

TEST_F(PreviewTest, SpaceWithNothingPendingStartsWhatThePlayerHolds) {
    EXPECT_TRUE(SongPreview::keyDown(player, " "));
    EXPECT_EQ(player.calls, QStringList{"play nothing"});
}

// The pending item is still set but its file no longer exists, so neither the mouse nor the key
// loads it. Space is consumed all the same and starts the player with what it holds, here nothing.
TEST_F(PreviewTest, AFileThatHasGoneIsLeftPendingAndNotLoaded) {
    const FolderItem gone = makeFile("c.mp3");
    Module1::QuicktimeSongToOpen = gone;
    ASSERT_TRUE(gone.remove());
    SongPreview::mouseEnter(player);
    EXPECT_TRUE(SongPreview::keyDown(player, " "));
    EXPECT_EQ(player.calls, QStringList{"play nothing"});
    EXPECT_EQ(Module1::QuicktimeSongToOpen, gone);
}

TEST_F(PreviewTest, OtherKeysAreLeftAlone) {
    Module1::QuicktimeSongToOpen = makeFile("d.mp3");
    // The key must be exactly one space: two spaces, a return and an empty text are refused, and a
    // refused key does not load the pending song either.
    for (const char* k : {"a", "  ", "\r", ""})
        EXPECT_FALSE(SongPreview::keyDown(player, QString::fromLatin1(k))) << k;
    EXPECT_TRUE(player.calls.isEmpty());
    EXPECT_FALSE(Module1::QuicktimeSongToOpen.isNil());
}

TEST_F(PreviewTest, TheWindowLoadsIntoItsOwnPlayer) {
    const FolderItem song = makeFile("e.mp3");
    Module1::QuicktimeSongToOpen = song;
    window->MoviePlayer1_MouseEnter();
    EXPECT_EQ(window->MoviePlayer1->movie(), song);
    EXPECT_TRUE(Module1::QuicktimeSongToOpen.isNil());

    // Space reaching the window is consumed; another key goes on.
    const FolderItem next = makeFile("f.mp3");
    Module1::QuicktimeSongToOpen = next;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // sendEvent() delivers the key before it returns, so the player can be checked on the next
    // line without running the event loop.
    QCoreApplication::sendEvent(window.get(), &space);
    EXPECT_EQ(window->MoviePlayer1->movie(), next);
    EXPECT_FALSE(window->Event_KeyDown("x"));
}

// ---- The player over the real media back end

class MoviePlayerTest : public PreviewTest {
protected:
    // This overload hides the one-argument makeFile() of the base class, hence the qualified call.
    // The base creates the file, and its bytes are then replaced by the given ones.
    FolderItem makeFile(const QString& name, const QByteArray& bytes) {
        const FolderItem f = PreviewTest::makeFile(name);
        QFile out(f.nativePath());
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return f;
    }
    // Runs the event loop until the back end has finished with the file it was given.
    QMediaPlayer::MediaStatus settle(MoviePlayer& p) {
        // NoMedia is waited out like LoadingMedia, because the status may not have changed yet
        // just after the file was set. The wait ends after ten seconds at the latest and returns
        // whatever status is there, so a caller that needs a certain one must check it.
        auto* media = p.findChild<QMediaPlayer*>();
        if (!media) return QMediaPlayer::NoMedia;
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && (media->mediaStatus() == QMediaPlayer::LoadingMedia ||
                                          media->mediaStatus() == QMediaPlayer::NoMedia)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return media->mediaStatus();
    }
    // Gives the back end's threads a moment, in which a crash would show.
    static void spin(int ms) {
        // Unlike settle(), this runs for the full time, so that late messages and status changes
        // have arrived before the checks.
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    // The slider's maximum is the length in milliseconds: about 1500 for the tone of a second and
    // a half.
    static int duration(MoviePlayer& p) { return p.findChild<QSlider*>()->maximum(); }
    // Hides the fake player of PreviewTest, so the tests of this fixture drive the real one.
    MoviePlayer player{};
};

TEST_F(MoviePlayerTest, TheProgramChoosesTheFFmpegBackEndUnlessTheUserNamedOne) {
    // The variable belongs to the whole process, so its value is put back at the end. An empty
    // value counts as not named: "" becomes "ffmpeg", while "gstreamer" stays.
    const QByteArray before = qgetenv("QT_MEDIA_BACKEND");
    for (const char* named : {"", "gstreamer"}) {
        SCOPED_TRACE(named);
        qputenv("QT_MEDIA_BACKEND", named);
        Platform::chooseMediaBackend();
        EXPECT_EQ(qgetenv("QT_MEDIA_BACKEND"), *named ? QByteArray(named) : "ffmpeg");
    }
    qputenv("QT_MEDIA_BACKEND", before);
}

TEST_F(MoviePlayerTest, ASongLoadsAndWithoutASoundOutputPlayIsRefusedInOneMessage) {
    const FolderItem song = makeFile("tone.wav", SampleIpod::wavTone(440, 1500));
    player.setMovie(song);
    ASSERT_EQ(settle(player), QMediaPlayer::LoadedMedia);
    EXPECT_NEAR(duration(player), 1500, 50);

    // Put in place after the load, so the refusal can only come from Play(), not from a song that
    // failed to load.
    ScopedFakeAudioOutputs none(false);
    // A second press must be refused just like the first, with one message each time and neither
    // silence nor a doubled one.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        dialogs.clear();
        player.Play();
        spin(300);
        EXPECT_EQ(dialogs.messages(),
                  QStringList{"The song cannot be played because this computer has no sound "
                              "output."});
        EXPECT_EQ(player.rate(), 0);
    }
}

TEST_F(MoviePlayerTest, AFileTheBackEndCannotReadIsReportedWhenPlayed) {
    // With an output present, the message about missing sound output cannot take the place of the
    // one expected here.
    ScopedFakeAudioOutputs one(true);
    for (const QByteArray& bytes : {QByteArray("RIFF"), QByteArray(4096, '\x5a')}) {
        SCOPED_TRACE(bytes.size());
        dialogs.clear();
        player.setMovie(makeFile("bad.wav", bytes));
        // The status is not checked, since what matters is that loading stays silent. The wait
        // lets the back end finish, so that a message shown too early would be noticed.
        settle(player);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << "loading alone tells nothing";
        player.Play();
        spin(300);
        ASSERT_EQ(dialogs.messages().size(), 1);
        // Only the opening sentence is compared; the rest of the text is left open.
        EXPECT_TRUE(dialogs.messages()[0].startsWith("The song cannot be played."))
            << dialogs.lastMessage().toStdString();
        EXPECT_EQ(player.rate(), 0);
    }
}

// ---- Open Movie

class OpenMovieTest : public PreviewTest {
protected:
    // Each test starts with a video waiting to be opened, so it only has to arrange where the
    // player is.
    void SetUp() override {
        PreviewTest::SetUp();
        video = makeFile("clip.m4v");
        Module1::QuicktimeMovieToOpen = video;
    }
    FolderItem applications() const { return Platform::applicationsFolder(); }
    // An empty file will do: the tests need an application that exists under a given name, and the
    // launcher only records what it is told to open.
    FolderItem inApplications(const QString& name) {
        QFile f(applications().child(name).path());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return applications().child(name);
    }
    // Turns each recorded launch into one line, such as "clip.m4v with QuickTime Player.app in
    // front", so document, application and focus are compared together.
    QStringList opened() const {
        QStringList out;
        for (const auto& o : launcher.opens)
            out << QStringLiteral("%1 with %2%3")
                       .arg(FolderItem(o.document).name(), FolderItem(o.application).name(),
                            o.inFront ? " in front" : "");
        return out;
    }
    FolderItem video;
};

const QString kNotFound = QStringLiteral("Quicktime Player was not found.\r\rPlease select "
                                         "Quicktime player in the following dialog.");

TEST_F(OpenMovieTest, TheDefaultPlayerOpensTheVideoInFront) {
    Module1::QuicktimeLocation =
        applications().child(QString::fromLatin1(Platform::kQuickTimePlayerName));
    ui::click(window->OpenMovieButton);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(opened(), QStringList{"clip.m4v with QuickTime Player.app in front"});
}

TEST_F(OpenMovieTest, AMissingPlayerIsAskedForAndACancelOpensNothing) {
    // A location that was never set and one whose file has gone are treated alike: the message,
    // then the file dialog. No answer is queued, so the dialog counts as cancelled, and the stale
    // location is cleared too.
    for (const FolderItem& missing : {FolderItem(), FolderItem(tmp.path() + "/gone.app")}) {
        SCOPED_TRACE(missing.isNil() ? "nil" : "gone");
        dialogs.clear();
        Module1::QuicktimeLocation = missing;
        window->OpenMovieButton_Action();
        ASSERT_EQ(dialogs.requests().size(), 2u);
        EXPECT_EQ(dialogs.messages(), QStringList{kNotFound});
        const DialogRequest& ask = dialogs.requests()[1];
        EXPECT_EQ(ask.kind, DialogKind::OpenFile);
        EXPECT_EQ(ask.title, "Where is Quicktime Player?");
        EXPECT_EQ(ask.startFolder, applications());
        EXPECT_EQ(ask.filter, "");
        EXPECT_TRUE(Module1::QuicktimeLocation.isNil());
        EXPECT_TRUE(launcher.opens.empty());
    }
    // The next click asks again.
    dialogs.clear();
    window->OpenMovieButton_Action();
    EXPECT_EQ(dialogs.messages(), QStringList{kNotFound});
}

TEST_F(OpenMovieTest, AChosenPlayerIsKeptAndUsed) {
    // Named as the platform's launcher, in any letter case.
    const FolderItem chosen = inApplications("quicktime player.APP");
    // The answers are queued in the order the dialogs appear: first the button for the message,
    // then the item for the file dialog.
    dialogs.queueButton(DialogButton::OK); // the "not found" message
    dialogs.queueItem(chosen);
    window->OpenMovieButton_Action();
    EXPECT_EQ(dialogs.messages(), QStringList{kNotFound});
    EXPECT_EQ(Module1::QuicktimeLocation, chosen);
    EXPECT_EQ(opened(), QStringList{"clip.m4v with quicktime player.APP in front"});

    // The choice is remembered, so the second click opens the video with no dialog and adds a
    // second launch.
    dialogs.clear();
    window->OpenMovieButton_Action();
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(launcher.opens.size(), 2u);
}

TEST_F(OpenMovieTest, AnApplicationOfAnotherNameIsRefusedAndForgotten) {
    const FolderItem other = inApplications("VLC.app");
    // The name is checked wherever the location came from. Chosen in the dialog, VLC.app gives two
    // messages, "not found" and then the error; remembered from before, it exists and gives the
    // error alone. Either way the location is cleared, so the next click asks again.
    for (bool chosenInTheDialog : {true, false}) {
        SCOPED_TRACE(chosenInTheDialog ? "chosen" : "from the prefs");
        dialogs.clear();
        Module1::QuicktimeLocation = chosenInTheDialog ? FolderItem() : other;
        if (chosenInTheDialog) {
            dialogs.queueButton(DialogButton::OK);
            dialogs.queueItem(other);
        }
        window->OpenMovieButton_Action();
        QStringList expected;
        if (chosenInTheDialog) expected << kNotFound;
        expected << "Error\r\rThe file 'VLC.app' does not appear to be a valid version of "
                    "Quicktime Player.";
        EXPECT_EQ(dialogs.messages(), expected);
        EXPECT_TRUE(Module1::QuicktimeLocation.isNil());
        EXPECT_TRUE(launcher.opens.empty());
    }
}

TEST_F(OpenMovieTest, ThePlatformProvidesThePlayerInTheApplicationsFolder) {
    const FolderItem provided =
        applications().child(QString::fromLatin1(Platform::kQuickTimePlayerName));
    // The chosen player must not exist beforehand, or the check after the click would not show
    // that the click created it.
    ASSERT_FALSE(provided.exists());
    dialogs.queueButton(DialogButton::OK);
    dialogs.queueItem(provided);
    window->OpenMovieButton_Action();
    EXPECT_TRUE(provided.exists());
    EXPECT_EQ(opened(), QStringList{"clip.m4v with QuickTime Player.app in front"});
}

} // namespace
