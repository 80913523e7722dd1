// The read-me path: a 1 MB styled RTF document parsed into the styled field and laid out for
// showing (the goal is well under a second), and the parse alone into a target that only
// takes the text.
#include "help/rtf/RtfEditField.h"
#include "help/rtf/RtfParser.h"

#include "bench/BenchMain.h"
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

void BM_ParseIntoTheField(benchmark::State& state) {
    const QByteArray doc = document(1 << 20);
    QWidget window;
    window.resize(540, 472);
    auto* field = new RtfEditField(&window);
    field->setGeometry(30, 84, 480, 303);
    field->setReadOnly(true);
    window.show();
    for (auto _ : state) {
        RtfParser parser;
        BinaryStream s = BinaryStream::fromBytes(doc);
        parser.Parse(s, *field);
        // Laid out and painted as the window shows it.
        benchmark::DoNotOptimize(field->document()->documentLayout()->documentSize());
        field->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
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

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
