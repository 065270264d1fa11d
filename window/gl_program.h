// GlProgram: a linked GL shader program made from a vertex and a fragment source.
#pragma once

#include <string>

#include "engine/result.h"

namespace window {

class GlProgram {
public:
    // Compiles and links; fails with the driver's log.
    static engine::Result<GlProgram> build(const char* vertexSource, const char* fragmentSource);
    GlProgram() = default;
    GlProgram(GlProgram&& other) noexcept : name_(other.name_) { other.name_ = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    ~GlProgram();

    unsigned name() const { return name_; }
    int uniform(const char* uniformName) const;

private:
    explicit GlProgram(unsigned name) : name_(name) {}
    unsigned name_ = 0;
};

}  // namespace window
