// Filling and sorting a song list of the main window's size: 20 columns, up to 60,000 rows,
// in a list that is on screen.
#include "framework/ListBox.h"
#include "framework/Text.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <vector>

namespace {

const char* kWidths = "50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0";

// Rows shaped like the song table's: varied titles, a few hundred artists and albums.
std::vector<QStringList> songRows(int n) {
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const int artist = (i * 7919) % 600, album = (i * 104729) % 2500;
        rows.push_back({QString::number(i),
                        QStringLiteral("Song %1 of the night").arg((i * 31) % n),
                        QStringLiteral("Artist %1").arg(artist),
                        QStringLiteral("Album %1").arg(album),
                        QStringLiteral("Rock"),
                        QStringLiteral("MPEG audio file"),
                        QStringLiteral(":iPod_Control:Music:F%1:ABCD%2.mp3").arg(i % 50).arg(i),
                        QStringLiteral("Composer %1").arg(artist / 3),
                        QString(),
                        QStringLiteral("%1.%2 MB").arg(3 + i % 9).arg(i % 10),
                        QStringLiteral("%1:%2").arg(2 + i % 5).arg(i % 60, 2, 10, QChar('0')),
                        QStringLiteral("128"),
                        QStringLiteral("%1").arg(1 + i % 14, 2, 10, QChar('0')),
                        QStringLiteral("2004"),
                        QString(),
                        QStringLiteral("3/4/2007  10:12 PM"),
                        QStringLiteral("3/4/2007  10:12 PM"),
                        QString(),
                        QString::number(i % 40),
                        QString::number(100000 + i)});
    }
    return rows;
}

// Shades every other row as the song lists do; counts the cells drawn.
long long cellsPainted = 0;
bool shadeRow(QPainter& g, int row, int) {
    ++cellsPainted;
    if (row % 2 == 0) g.fillRect(0, 0, 2000, 100, QColor(237, 243, 254));
    return false;
}

void setUpSongList(ListBox& lb) {
    lb.CellBackgroundPaint = shadeRow;
    lb.setColumnCount(20);
    lb.setHasHeading(true);
    lb.setSelectionType(ListBox::SelectionMultiple);
    lb.setColumnsResizable(true);
    lb.setColumnWidths(kWidths);
    lb.setGeometry(0, 0, 617, 308);
    lb.show();
    QApplication::processEvents();
}

void BM_ListBoxFill(benchmark::State& state) {
    const auto rows = songRows(static_cast<int>(state.range(0)));
    ListBox lb;
    setUpSongList(lb);
    cellsPainted = 0;
    for (auto _ : state) {
        lb.deleteAllRows();
        for (const QStringList& r : rows)
            lb.addRow(r);
        QApplication::processEvents(); // the rows reach the view, which lays out and paints
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["cells_painted_per_fill"] =
        static_cast<double>(cellsPainted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ListBoxFill)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// The same fill one cell at a time: a row with its first cell, then the other cells.
void BM_ListBoxFillByCell(benchmark::State& state) {
    const auto rows = songRows(static_cast<int>(state.range(0)));
    ListBox lb;
    setUpSongList(lb);
    for (auto _ : state) {
        lb.deleteAllRows();
        for (const QStringList& r : rows) {
            lb.addRow(r[0]);
            const int last = lb.lastIndex();
            for (int c = 1; c < 20; ++c)
                lb.setCell(last, c, r[c]);
        }
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListBoxFillByCell)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// The same rows held by a table the list reads, as the song lists read the song table.
class RowsSource : public ListBoxCellSource {
public:
    explicit RowsSource(const std::vector<QStringList>& rows) : rows_(rows) {}
    QString cell(int row, int column) const override {
        return rows_[static_cast<size_t>(row)].value(column);
    }

private:
    const std::vector<QStringList>& rows_;
};

// The rows into the list: copied, or standing for the source's rows.
void fill(ListBox& lb, const std::vector<QStringList>& rows, bool sourceRows) {
    lb.deleteAllRows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        if (sourceRows)
            lb.addSourceRow(r);
        else
            lb.addRow(rows[static_cast<size_t>(r)]);
    }
}

// A fill with rows standing for the source's rows: the list keeps no copy of their cells.
void BM_ListBoxFillSourceRows(benchmark::State& state) {
    const auto rows = songRows(static_cast<int>(state.range(0)));
    RowsSource source(rows);
    ListBox lb;
    lb.setCellSource(&source);
    setUpSongList(lb);
    for (auto _ : state) {
        fill(lb, rows, true);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListBoxFillSourceRows)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// A heading click on a text column (the list's own comparison) and on a numeric column
// (a CompareRows handler reading both cells, as the song lists' handler does).
void sortBench(benchmark::State& state, bool sourceRows) {
    const auto rows = songRows(static_cast<int>(state.range(0)));
    const int column = static_cast<int>(state.range(1));
    RowsSource source(rows);
    ListBox lb;
    lb.setCellSource(&source);
    setUpSongList(lb);
    lb.CompareRows = [&lb](int r1, int r2, int col, int& result) {
        if (col != 0) return false;
        const double a = Val(lb.cell(r1, col)), b = Val(lb.cell(r2, col));
        result = a > b ? 1 : (a < b ? -1 : 0);
        return true;
    };
    for (auto _ : state) {
        state.PauseTiming();
        fill(lb, rows, sourceRows);
        QApplication::processEvents();
        state.ResumeTiming();
        lb.pressHeader(column);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_ListBoxSort(benchmark::State& state) {
    sortBench(state, false);
}
void BM_ListBoxSortSourceRows(benchmark::State& state) {
    sortBench(state, true);
}
// Both kinds of row over the same sizes and columns, so that their times compare.
void sortCases(benchmark::internal::Benchmark* b) {
    b->Args({6000, 1})->Args({6000, 0})->Args({60000, 1})->Args({60000, 0});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ListBoxSort)->Apply(sortCases);
BENCHMARK(BM_ListBoxSortSourceRows)->Apply(sortCases);

} // namespace
