#pragma once
#include "copy/twFileModule.h"

#include <functional>
#include <memory>

// The file copier's streams for tests that make a read or a write fail at a chosen point: a
// stream without a function is the file's own. While ScopedFakeCopyStreams lives the copier
// opens through it, and every chunk goes through read and write.
//   ScopedFakeCopyStreams streams;
//   streams.target = [](const FolderItem& f) { ... return a device that fails ...; };
class FakeCopyStreams : public twFileModule::CopyStreams {
public:
    using Opener = std::function<std::unique_ptr<QIODevice>(const FolderItem& file)>;

    std::unique_ptr<QIODevice> openSource(const FolderItem& file) override {
        return source ? source(file) : CopyStreams::openSource(file);
    }
    std::unique_ptr<QIODevice> openTarget(const FolderItem& file) override {
        return target ? target(file) : CopyStreams::openTarget(file);
    }

    Opener source;
    Opener target;
};

using ScopedFakeCopyStreams = ScopedOverride<FakeCopyStreams>;
