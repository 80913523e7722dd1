#include "browser/SearchThread.h"

#include "browser/PlaylistDrawer.h"
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Text.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <vector>

using SongLists::need;

namespace {

// The searched columns, in the order they are tried: Song, Artist, Album, Genre, Type,
// Composer, Comments. Location and the number columns are not searched.
constexpr int kSearchedColumns[] = {1, 2, 3, 4, 5, 7, 8};

// The end of every search, however it ends (a stop request, a failure, the thread killed):
// the Clone button of a playlist search goes off, the wheel stops, and the flags go down
// last, with no yield point in between, so that a stop request never outlives its search
// and later searches can start.
struct SearchEnd {
    QPointer<QWidget> wheel;
    bool playlistSource = false;
    ~SearchEnd() {
        if (playlistSource && Module1::playlistWindowIsOpen) {
            PlaylistDrawer& drawer = PlaylistDrawer::instance();
            if (drawer.exists()) drawer.setCloneEnabled(false);
        }
        if (wheel) wheel->setVisible(false);
        Module1::SearchThreadIsRunning = false;
        Module1::KillSearchNow = false;
    }
};

// Rows of the source: the song table (rows 1 on) or a song list (rows 0 on). Bounds are read
// afresh at every call, since the list engine may refill a list while the search yields.
struct Source {
    ListBox* list = nullptr; // nullptr: the song table
    // The answers of the dictionary columns, by column, for the search text `asked`.
    std::vector<SongLists::DictionaryAnswers> answers;
    QString asked;
    int first() const { return list ? 0 : 1; }
    int last() const { return list ? list->listCount() - 1 : Module1::aSongs.ubound(1); }
    // Whether the text of cell (row, column) holds text, as textIndexOf finds it.
    bool holds(int row, int column, const QString& text) {
        if (list) return textIndexOf(list->cell(row, column), text) >= 0;
        // The song table's cells are tested where they lie, without making their texts; a
        // name a column keeps as a dictionary (artist, album, genre, ...) once per search
        // text, not once per song.
        const SongTable& songs = Module1::aSongs;
        const uint32_t id = songs.dictionaryId(row, column);
        if (id == SongTable::kNoId) {
            QString holder;
            return songs.view(row, column, holder).indexOf(text, 0, Qt::CaseInsensitive) >= 0;
        }
        if (text != asked) {
            for (SongLists::DictionaryAnswers& a : answers)
                a.forget();
            asked = text;
        }
        while (answers.size() <= size_t(column))
            answers.emplace_back(int(answers.size()));
        SongLists::DictionaryAnswers& a = answers[size_t(column)];
        if (const int known = a.known(id); known >= 0) return known != 0;
        const bool hit =
            QStringView(songs.dictionary(column)[id]).indexOf(text, 0, Qt::CaseInsensitive) >= 0;
        a.keep(id, hit);
        return hit;
    }
    // A result row showing what the source's row shows.
    void addTo(ListBox& results, int row) const {
        if (list)
            results.addRowFrom(*list, row);
        else
            SongLists::addSongRow(results, row);
    }
};

} // namespace

void SearchThread::Event_Run() {
    SearchEnd end;
    SongBrowser& w = need(SongBrowser::existing());
    ListBox& results = need(w.ListBox1c);
    QLineEdit& field = need(w.SearchField);

    end.wheel = &need(w.SearchProgressWheel);
    end.wheel->setVisible(true);
    results.deleteAllRows();
    need(w.ListBox1).setVisible(false);
    need(w.ListBox1b).setVisible(false);
    need(w.ListBox1d).setVisible(false);
    results.setVisible(true);

    Source source;
    ListBox* placeLike = nullptr;
    if (Module1::playlistWindowIsOpen && SongLists::openDrawer().listIndex() > 0) {
        end.playlistSource = true;
        source.list = &need(w.ListBox1d);
        // The playlist view also covers the artist and album lists' area.
        placeLike = source.list;
    } else {
        if (!Module1::mainListboxWasVisible) source.list = &need(w.ListBox1b);
        placeLike = &need(w.ListBox1);
    }
    if (results.top() != placeLike->top()) {
        results.setTop(placeLike->top());
        results.setHeight(placeLike->height());
    }

    for (int row = source.first(); row <= source.last() && !Module1::KillSearchNow; ++row) {
        for (int column : kSearchedColumns) {
            if (Module1::KillSearchNow) break;
            // The row went while the search gave way: nothing left to test in it.
            if (row > source.last()) break;
            const QString text = field.text();
            const bool hit = !text.isEmpty() && source.holds(row, column, text);
            yieldPoint();
            if (!hit) continue;
            // A matching row is listed whole, even when a stop is asked for meanwhile; a row
            // that went while the search gave way is not listed.
            if (row <= source.last()) source.addTo(results, row);
            break;
        }
        yieldPoint();
    }
}
