#pragma once
#include "framework/FolderItem.h"

#include <QWidget>
#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QSlider;
class QToolButton;

// The preview player of the main window: a controller bar (speaker, play and stop, position,
// step back and forward) over Qt Multimedia. It keeps its own size whatever it plays, and
// never starts, loops or plays back and forth by itself.
class MoviePlayer : public QWidget {
    Q_OBJECT
public:
    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    // The movie: a file, or none.
    FolderItem movie() const { return movie_; }
    void setMovie(const FolderItem& file);
    void clearMovie() { setMovie(FolderItem()); }

    // Play rate: 1 while playing, 0 while stopped.
    double rate() const;
    // Starts the movie. Without a sound output, or when the back end cannot play the file,
    // a message says so and nothing starts.
    void Play();
    void Stop();

    // Events, wired by the window to its handlers. PlayEvent is the framework's Play event,
    // raised when the movie starts playing (from the controller or from Play()).
    std::function<void()> MouseEnter;
    std::function<void()> PlayEvent;

protected:
    void enterEvent(QEnterEvent* e) override;

private:
    void ensurePlayer();
    void updateButtons();
    void step(int direction);

    FolderItem movie_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QToolButton* speaker_ = nullptr;
    QToolButton* play_ = nullptr;
    QSlider* position_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    bool seeking_ = false;
    bool playRequested_ = false; // Play() was asked for and not stopped since

};

namespace SongPreview {

// What the preview needs of a player.
class Player {
public:
    virtual ~Player() = default;
    // 0 while not playing.
    virtual double rate() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Gives the player `file` to play, replacing what it held.
    virtual void load(const FolderItem& file) = 0;
};

// The window's preview player as a Player.
class MoviePlayerAdapter : public Player {
public:
    explicit MoviePlayerAdapter(MoviePlayer& p) : player_(p) {}
    double rate() const override;
    void play() override;
    void stop() override;
    void load(const FolderItem& file) override;

private:
    MoviePlayer& player_;
};

} // namespace SongPreview
