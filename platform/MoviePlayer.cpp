#include "platform/MoviePlayer.h"

#include "framework/Dialogs.h"
#include "platform/Media.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {
QToolButton* barButton(QWidget* parent, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(12, 12));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(16, 16);
    return b;
}
// A step moves the position by this many milliseconds.
constexpr qint64 kStepMs = 1000;

const QString kNoSoundOutput =
    QStringLiteral("The song cannot be played because this computer has no sound output.");

void reportCannotPlay(const QString& why) {
    QString text = QStringLiteral("The song cannot be played.");
    if (!why.isEmpty()) text += QString(QChar(13)) + QChar(13) + why;
    MsgBox(text);
}
} // namespace

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    speaker_ = barButton(this, QStyle::SP_MediaVolume);
    speaker_->setCheckable(true);
    play_ = barButton(this, QStyle::SP_MediaPlay);
    position_ = new QSlider(Qt::Horizontal, this);
    position_->setFocusPolicy(Qt::NoFocus);
    position_->setFixedHeight(16);
    back_ = barButton(this, QStyle::SP_MediaSeekBackward);
    forward_ = barButton(this, QStyle::SP_MediaSeekForward);
    bar->addWidget(speaker_);
    bar->addWidget(play_);
    bar->addWidget(position_, 1);
    bar->addWidget(back_);
    bar->addWidget(forward_);

    connect(speaker_, &QToolButton::toggled, this, [this](bool muted) {
        speaker_->setIcon(
            style()->standardIcon(muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
        if (audio_) audio_->setMuted(muted);
    });
    connect(play_, &QToolButton::clicked, this, [this] { rate() == 0 ? Play() : Stop(); });
    connect(back_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(forward_, &QToolButton::clicked, this, [this] { step(1); });
    connect(position_, &QSlider::sliderPressed, this, [this] { seeking_ = true; });
    connect(position_, &QSlider::sliderReleased, this, [this] {
        seeking_ = false;
        if (player_) player_->setPosition(position_->value());
    });
    updateButtons();
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::ensurePlayer() {
    if (player_) return;
    // Made on first use: a window that never previews needs no media back end.
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    audio_->setMuted(speaker_->isChecked());
    player_->setAudioOutput(audio_);
    player_->setLoops(1);
    connect(player_, &QMediaPlayer::durationChanged, this,
            [this](qint64 d) { position_->setRange(0, static_cast<int>(d)); });
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 p) {
        if (!seeking_) position_->setValue(static_cast<int>(p));
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState s) {
                updateButtons();
                if (s == QMediaPlayer::PlayingState && PlayEvent) PlayEvent();
            });
    // A file the back end cannot decode is told only to a user who asked to hear it; a
    // pointer passing over the player loads files without asking for anything.
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& why) {
                if (!playRequested_) return;
                playRequested_ = false;
                reportCannotPlay(why);
            });
}

void MoviePlayer::setMovie(const FolderItem& file) {
    playRequested_ = false;
    if (player_) player_->stop();
    movie_ = file;
    // Before the new source: a back end that reads the file at once reports its duration
    // from within setSource.
    position_->setRange(0, 0);
    if (!file.isNil()) {
        ensurePlayer();
        player_->setSource(QUrl::fromLocalFile(file.nativePath()));
    } else if (player_) {
        player_->setSource(QUrl());
    }
    updateButtons();
}

double MoviePlayer::rate() const {
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState ? 1.0 : 0.0;
}

void MoviePlayer::Play() {
    if (!player_ || movie_.isNil()) return;
    if (!Platform::hasAudioOutput()) {
        MsgBox(kNoSoundOutput);
        return;
    }
    if (!player_->isAvailable()) {
        reportCannotPlay(QStringLiteral("No media back end could be loaded."));
        return;
    }
    if (player_->error() != QMediaPlayer::NoError) {
        reportCannotPlay(player_->errorString());
        return;
    }
    playRequested_ = true;
    player_->play();
}

void MoviePlayer::Stop() {
    playRequested_ = false;
    if (player_) player_->pause();
}

void MoviePlayer::step(int direction) {
    if (!player_ || movie_.isNil()) return;
    Stop();
    player_->setPosition(std::max<qint64>(0, player_->position() + direction * kStepMs));
}

void MoviePlayer::updateButtons() {
    const bool has = !movie_.isNil();
    play_->setEnabled(has);
    position_->setEnabled(has);
    back_->setEnabled(has);
    forward_->setEnabled(has);
    play_->setIcon(
        style()->standardIcon(rate() == 0 ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
}

void MoviePlayer::enterEvent(QEnterEvent* e) {
    if (MouseEnter) MouseEnter();
    QWidget::enterEvent(e);
}

namespace SongPreview {

double MoviePlayerAdapter::rate() const {
    return player_.rate();
}
void MoviePlayerAdapter::play() {
    player_.Play();
}
void MoviePlayerAdapter::stop() {
    player_.Stop();
}
void MoviePlayerAdapter::load(const FolderItem& file) {
    player_.setMovie(file);
}

} // namespace SongPreview
