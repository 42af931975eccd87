// Writes a picture as lossy WebP for the page: toWebp IN OUT QUALITY. The menu's backdrop
// travels in the core pack before the first frame, where its bytes are the largest part of
// what the first frame waits for; as WebP it weighs about a third of the desktop's JPEG, and
// under the menu's green tint nobody tells the two apart. The page decodes it to pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <webp/encode.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: toWebp IN OUT.webp QUALITY\n");
    return 2;
  }
  const float quality = (float)atof(argv[3]);
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (!loaded || quality < 1 || quality > 100) {
    fprintf(stderr, "toWebp: %s\n", loaded ? "bad quality" : IMG_GetError());
    return 2;
  }
  SDL_Surface* in = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  WebPConfig config;
  WebPPicture picture;
  WebPMemoryWriter writer;
  if (!in || !WebPConfigPreset(&config, WEBP_PRESET_PICTURE, quality) || !WebPPictureInit(&picture)) {
    fprintf(stderr, "toWebp: cannot start\n");
    return 1;
  }
  config.method = 6;  // the slowest and smallest: it runs once a build
  picture.width = in->w;
  picture.height = in->h;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  if (!WebPPictureImportRGB(&picture, (const uint8_t*)in->pixels, in->pitch) || !WebPEncode(&config, &picture)) {
    fprintf(stderr, "toWebp: encoding failed (%d)\n", picture.error_code);
    return 1;
  }
  FILE* out = fopen(argv[2], "wb");
  if (!out || fwrite(writer.mem, 1, writer.size, out) != writer.size || fclose(out) != 0) {
    fprintf(stderr, "toWebp: cannot write %s\n", argv[2]);
    return 1;
  }
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  SDL_FreeSurface(in);
  SDL_FreeSurface(loaded);
  return 0;
}
