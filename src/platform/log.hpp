/*
 * The core reports its diagnostic lines through this interface at one of three severities.
 */
#pragma once

#include <string>

namespace tobrel {

class Log {
public:
    virtual ~Log() = default;
    virtual void info(const std::string& line) = 0;
    virtual void warning(const std::string& line) = 0;
    virtual void error(const std::string& line) = 0;
};

}  // namespace tobrel
