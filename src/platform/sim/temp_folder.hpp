#pragma once

#include <string>

namespace tobrel::sim {

// A fresh, empty folder under the system's temporary folder, removed with its content
// when the object goes away.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // Writes a file inside the folder (creating sub-folders).
    void write(const std::string& name, const std::string& text) const;
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace tobrel::sim
