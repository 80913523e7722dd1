// The read-me path: a 1 MB styled RTF document parsed into the styled field and laid out for
// showing (the goal is well under a second), and the parse alone into a target that only
// takes the text. Then three crafted 4 MB files, each of a shape that once cost more than its
// size: bold toggles in one paragraph, a long chain of styles based on each other applied
// over and over, and nothing but opening braces. Each must parse and show in under a second,
// with a peak memory in proportion to the file.
#include "help/rtf/RtfEditField.h"
#include "help/rtf/RtfParser.h"

#include "bench/BenchMain.h"
#include "bench/ProcessMemory.h"
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>
#include <QWidget>

namespace {

// Paragraphs as a word processor writes them: headings, bold and italic runs, escaped bytes,
// Unicode characters with fallbacks, a colour, a small-capitals run.
QByteArray document(qsizetype size) {
    QByteArray d = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}"
                   "{\\f1\\froman Times;}}{\\colortbl;\\red0\\green0\\blue200;}\n"
                   "{\\stylesheet{\\s1\\b\\fs32 Heading;}}\n";
    for (int n = 1; d.size() < size; ++n) {
        d += "\\pard\\s1\\qc Part " + QByteArray::number(n) + "\\par\n\\pard\\plain\\f0\\fs24 ";
        for (int i = 0; i < 8; ++i)
            d += "Attach the iPod with its cable, wait until it is listed, then choose the "
                 "songs. {\\b Copy} puts them in a folder, {\\i Add to iTunes} in the library; "
                 "caf\\'e9 \\u8212\\'97 {\\cf1 see below} {\\smcaps Settings} \\ldblquote "
                 "manual mode\\rdblquote.\\par\n";
    }
    return d + "}";
}

class TextOnly : public RtfTarget {
public:
    void SetState(const RtfState&) override { ++states; }
    void Write(const QString& t) override { chars += t.size(); }
    bool Preprocess() override { return true; }
    bool Postprocess() override { return true; }
    void Export(RtfTarget&) override {}
    qsizetype chars = 0, states = 0;
};

// The document parsed into the field of the read-me window, laid out and painted as the
// window shows it, with the peak memory that adds.
void showInField(benchmark::State& state, const QByteArray& doc) {
    QWidget window;
    window.resize(540, 472);
    auto* field = new RtfEditField(&window);
    field->setGeometry(30, 84, 480, 303);
    field->setReadOnly(true);
    window.show();
    ProcessMemory::resetPeak();
    const double before = ProcessMemory::peakMiB();
    for (auto _ : state) {
        RtfParser parser;
        BinaryStream s = BinaryStream::fromBytes(doc);
        parser.Parse(s, *field);
        benchmark::DoNotOptimize(field->document()->documentLayout()->documentSize());
        field->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["peak_MiB_added"] = ProcessMemory::peakMiB() - before;
    state.SetBytesProcessed(state.iterations() * doc.size());
}

void BM_ParseIntoTheField(benchmark::State& state) {
    showInField(state, document(1 << 20));
}
BENCHMARK(BM_ParseIntoTheField)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
    const QByteArray doc = document(1 << 20);
    for (auto _ : state) {
        RtfParser parser;
        TextOnly target;
        BinaryStream s = BinaryStream::fromBytes(doc);
        parser.Parse(s, target);
        benchmark::DoNotOptimize(target.chars);
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

constexpr qsizetype kCrafted = 4 << 20;

QByteArray repeated(QByteArray head, const QByteArray& unit, const QByteArray& tail) {
    while (head.size() + unit.size() + tail.size() <= kCrafted)
        head += unit;
    return head + tail;
}

// "\b a\b0 b" over and over, in one paragraph.
QByteArray toggles() {
    return repeated("{\\rtf1\\ansi ", "\\b a\\b0 b", "}");
}

// 2,000 styles, each based on the one before, then the last one applied for the rest. They
// are numbered from 1000, past 222, the number that means "based on none".
QByteArray styleChain() {
    QByteArray head = "{\\rtf1\\ansi{\\stylesheet{\\s1000\\b Style 0;}";
    constexpr int kStyles = 2000;
    for (int i = 1; i < kStyles; ++i)
        head += "{\\s" + QByteArray::number(1000 + i) + "\\sbasedon" + QByteArray::number(999 + i) +
                (i % 2 ? "\\i\\fs" : "\\i0\\fs") + QByteArray::number(20 + i % 8) + " Style " +
                QByteArray::number(i) + ";}";
    head += "}";
    return repeated(head, "\\s" + QByteArray::number(999 + kStyles) + " x", "}");
}

QByteArray openBraces() {
    return QByteArray(kCrafted, '{');
}

void BM_CraftedToggles(benchmark::State& state) {
    showInField(state, toggles());
}
BENCHMARK(BM_CraftedToggles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CraftedStyleChain(benchmark::State& state) {
    showInField(state, styleChain());
}
BENCHMARK(BM_CraftedStyleChain)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CraftedOpenBraces(benchmark::State& state) {
    showInField(state, openBraces());
}
BENCHMARK(BM_CraftedOpenBraces)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
