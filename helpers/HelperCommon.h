#pragma once
// What the two helpers share: their options, the layer they reach the device through, the
// device events handed from the library's thread to the main loop, and flushed replies.
#include "mobiledevice/FolderDeviceLayer.h"
#include "mobiledevice/LibimobiledeviceLayer.h"

#include <QString>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace helper {

struct Options {
    QString deviceRoot;                       // --device-root DIR: serve this folder as the device
    QString model = QStringLiteral("iPhone"); // --model NAME, with --device-root
};

inline Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--device-root")
            o.deviceRoot = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--model")
            o.model = QString::fromLocal8Bit(argv[++i]);
    }
    return o;
}

// One reply line, flushed at once: the program reads the output as it comes. Text that came
// from the device (a model name) can hold line breaks; they become blanks, so whatever the
// device says stays inside its one reply and cannot pass for another.
inline QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0)) c = QLatin1Char(' ');
    return text;
}

inline void say(const QString& text) {
    std::fputs(oneLine(text).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Device events, queued by the layer's thread for the main loop.
class Events {
public:
    void push(const MobileDevice::Notification& n) {
        {
            std::lock_guard<std::mutex> lock(m_);
            events_.push_back(n);
        }
        cv_.notify_all();
    }
    void pushLine(std::optional<std::string> line) {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (line)
                lines_.push_back(*line);
            else
                inputEnded_ = true;
        }
        cv_.notify_all();
    }
    // Waits for an event or an input line (or the end of input: both empty).
    std::pair<std::optional<MobileDevice::Notification>, std::optional<std::string>> next() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return !events_.empty() || !lines_.empty() || inputEnded_; });
        if (!events_.empty()) {
            auto n = events_.front();
            events_.pop_front();
            return {n, std::nullopt};
        }
        if (!lines_.empty()) {
            auto l = lines_.front();
            lines_.pop_front();
            return {std::nullopt, l};
        }
        return {};
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<MobileDevice::Notification> events_;
    std::deque<std::string> lines_;
    bool inputEnded_ = false;
};

} // namespace helper
