#pragma once
// A target that records what the RTF parser sends it, and helpers to parse bytes into it.
#include "help/rtf/RtfParser.h"
#include "help/rtf/RtfTarget.h"
#include "support/FakeInstalledFonts.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// The state in a few words: what differs from d (a new state unless given).
inline QString describe(const RtfState& s, const RtfState& d = RtfState()) {
    QStringList w;
    if (s.bold) w << "b";
    if (s.italic) w << "i";
    if (s.underline) w << "ul";
    if (s.outline) w << "outl";
    if (s.shadow) w << "shad";
    if (s.capitals) w << "caps";
    if (s.smallcapitals) w << "smcaps";
    if (s.font != d.font) w << "font=" + s.font;
    if (s.textsize != d.textsize) w << "size=" + QString::number(s.textsize);
    if (s.foregroundcolor != d.foregroundcolor) w << "cf=" + s.foregroundcolor.name();
    if (s.backgroundcolor != d.backgroundcolor) w << "cb=" + s.backgroundcolor.name();
    if (s.expanded != d.expanded) w << "expnd=" + QString::number(s.expanded);
    if (s.encoding != d.encoding) w << "enc=0x" + QString::number(s.encoding, 16);
    if (s.alignment != d.alignment) w << "align=" + QString::number(s.alignment);
    return w.isEmpty() ? QStringLiteral("plain") : w.join(' ');
}

class RecordingTarget : public RtfTarget {
public:
    struct Event {
        enum Kind { Pre, State, Text, Post } kind;
        RtfState state;
        QString text;
    };

    void SetState(const RtfState& s) override { events.push_back({Event::State, s, {}}); }
    void Write(const QString& t) override {
        // Text arrives in runs of the sender's choosing; consecutive writes are one text.
        if (!events.empty() && events.back().kind == Event::Text)
            events.back().text += t;
        else
            events.push_back({Event::Text, {}, t});
    }
    bool Preprocess() override {
        events.push_back({Event::Pre, {}, {}});
        return ready;
    }
    bool Postprocess() override {
        events.push_back({Event::Post, {}, {}});
        return true;
    }
    void Export(RtfTarget& target) override {
        if (!target.Preprocess()) return;
        for (const Event& e : events) {
            if (e.kind == Event::State) target.SetState(e.state);
            if (e.kind == Event::Text) target.Write(e.text);
        }
        target.Postprocess();
    }

    // One line per event: "pre", "state b size=14", "text abc", "post". With collapse,
    // consecutive states are shown as the last one only.
    QStringList log(bool collapse = false) const {
        QStringList out;
        for (size_t i = 0; i < events.size(); ++i) {
            const Event& e = events[i];
            switch (e.kind) {
            case Event::Pre:
                out << "pre";
                break;
            case Event::Post:
                out << "post";
                break;
            case Event::Text:
                out << "text " + e.text;
                break;
            case Event::State:
                if (collapse && i + 1 < events.size() && events[i + 1].kind == Event::State) break;
                out << "state " + describe(e.state);
                break;
            }
        }
        return out;
    }
    // All text written, in order.
    QString text() const {
        QString t;
        for (const Event& e : events)
            if (e.kind == Event::Text) t += e.text;
        return t;
    }
    // Each text with the last state sent before it: "b size=18: Title", the state described
    // against base.
    QStringList runs(const RtfState& base = RtfState()) const {
        QStringList out;
        const RtfState* last = nullptr;
        for (const Event& e : events) {
            if (e.kind == Event::State) last = &e.state;
            if (e.kind == Event::Text)
                out << (last ? describe(*last, base) : "none") + ": " + e.text;
        }
        return out;
    }
    int stateCount() const {
        int n = 0;
        for (const Event& e : events)
            n += e.kind == Event::State;
        return n;
    }
    const RtfState* lastState() const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == Event::State) return &it->state;
        return nullptr;
    }

    std::vector<Event> events;
    bool ready = true;
};

// Parses bytes into a fresh recording target; the parser stays for looking at its tables.
struct Parsed {
    RtfParser parser;
    RecordingTarget target;
    BinaryStream stream;
};

inline std::unique_ptr<Parsed> parse(const QByteArray& bytes) {
    auto p = std::make_unique<Parsed>();
    p->stream = BinaryStream::fromBytes(bytes);
    p->parser.Parse(p->stream, p->target);
    return p;
}

inline QByteArray cr() {
    return QByteArray(1, '\r');
}
