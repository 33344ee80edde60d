#pragma once
// A linked GLSL program and its uniform locations, looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/render/gl_api.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure error holds the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Destroy();
    void Use() const { glUseProgram(m_program); }
    GLint Uniform(const char* name);
    GLuint id() const { return m_program; }

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};

}  // namespace engine
