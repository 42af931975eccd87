#pragma once
// The game's own face, DejaVu Sans in Fonts/ beside its resources (the build copies it
// there), so start-up asks fontconfig for nothing; without it the system's sans-serif face
// through fontconfig, DejaVu Sans when fontconfig finds none. One TTF font per size, opened
// on first use, all of them reading one copy of the face's file in memory. Works without a
// window, so texts have their real bounds in headless runs too.
#include <cstddef>
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace kv {

class Fonts {
public:
  // resourceDir: the folder holding data/, Images/ and, when the build put it there, Fonts/.
  bool open(const std::string& resourceDir = {});
  void close();
  const std::string& path() const { return path_; }
  TTF_Font* font(int size);
  void measure(const std::string& text, int size, float& w, float& h);
  ~Fonts() { close(); }

private:
  struct Face {
    void* bytes = nullptr;  // the whole file, read at the first size asked for
    std::size_t size = 0;
    bool read = false;
  };
  TTF_Font* openFace(Face& face, const char* path, int size);

  Face own_, fallback_;
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  bool ready_ = false;
};

}  // namespace kv
