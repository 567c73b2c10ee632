#pragma once

// Web host: the private data folder.
// Implements Storage over a folder of Emscripten's file system mounted on IndexedDB: the
// folder is loaded before the scene is built, and every successful replaceText writes it
// back to IndexedDB. Files are replaced through a temporary file of their own and a rename. The write
// to IndexedDB is asynchronous, so each saved file is also journaled in localStorage at
// once, until IndexedDB has it: a page reloaded or closed right after a save keeps it.
// Another tab's saves reach this one's folder as they happen (onStoredElsewhere); where tabs
// cannot send messages, a read first takes a newer save from the journal. Limits: with neither IndexedDB nor
// localStorage (some private windows) the folder lives in memory for the page's life (keepsData() false).

#include "platform/storage.hpp"

namespace tobrel::web {

class WebStorage : public Storage {
public:
    static constexpr const char* DATA_FOLDER = "/data";

    std::string dataFolder() const override { return DATA_FOLDER; }
    std::string join(const std::string& folder, const std::string& name) const override;
    bool exists(const std::string& path) const override;
    std::optional<std::string> readText(const std::string& path, std::size_t maxBytes) const override;
    WriteResult replaceText(const std::string& path, const std::string& text) override;
    // Appends to the file in the emulated folder, then hands the file on to IndexedDB like a
    // save (IndexedDB keeps each file whole, so there the whole file is written again).
    WriteResult appendText(const std::string& path, const std::string& text) override;
    WriteResult rename(const std::string& from, const std::string& to) override;
    bool keepsData() const override { return m_keepsData; }
    void setKeepsData(bool kept) { m_keepsData = kept; }

private:
    bool m_keepsData = true;
};

}  // namespace tobrel::web
