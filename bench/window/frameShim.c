// Loaded with LD_PRELOAD into a windowed run: notes the time of every present, how many
// physics steps came before it and how long the frame took from its first clear to the end
// of its present less any sleep in between (the drawing) and the main thread's CPU
// time over it, and samples CPU time and resident memory ten times a second.
// Written at exit to the file named by KORVALO_FRAMES_OUT; bench/window/report.py reads it.
// It works on any build of the game (and on the bare window), because it only wraps
// SDL_RenderPresent and Box2D's b2World::Step, which both live in shared libraries.
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPresents = 1 << 18, kMaxSamples = 1 << 14 };

static double presentAt[kMaxPresents];
static int stepsBefore[kMaxPresents];
static double drawMs[kMaxPresents];     // from the frame's first clear to the end of its present
static double drawCpuMs[kMaxPresents];  // the drawing thread's own CPU time over the same span
static double firstClear = -1, firstClearCpu;
static double sleptSinceClear;   // seconds asleep between a frame's first clear and its present
static pthread_t drawingThread;  // the thread that cleared; other threads' sleeps do not count
static atomic_int presents;
static int stepsSincePresent;
static atomic_long steps;

static double sampleAt[kMaxSamples], sampleCpu[kMaxSamples];
static long sampleRss[kMaxSamples];
static atomic_int samples;
static atomic_int stopping;
static pthread_t sampler;

static double seconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static long residentKb(void) {
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static void* sample(void* unused) {
  (void)unused;
  while (!atomic_load(&stopping)) {
    int n = atomic_load(&samples);
    if (n < kMaxSamples) {
      sampleAt[n] = seconds(CLOCK_MONOTONIC);
      sampleCpu[n] = seconds(CLOCK_PROCESS_CPUTIME_ID);
      sampleRss[n] = residentKb();
      atomic_store(&samples, n + 1);
    }
    usleep(100000);
  }
  return NULL;
}

// Start-up: from the shim's loading (the process's start, near enough) to the first present,
// in wall time and in the process's CPU time.
static double loadedAt, firstPresentWall = -1, firstPresentCpu = -1;

__attribute__((constructor)) static void startSampling(void) {
  loadedAt = seconds(CLOCK_MONOTONIC);
  pthread_create(&sampler, NULL, sample, NULL);
}

__attribute__((destructor)) static void writeOut(void) {
  atomic_store(&stopping, 1);
  pthread_join(sampler, NULL);
  const char* path = getenv("KORVALO_FRAMES_OUT");
  FILE* f = path ? fopen(path, "w") : NULL;
  if (!f) return;
  int n = atomic_load(&presents), m = atomic_load(&samples);
  for (int i = 0; i < n; ++i)
    fprintf(f, "present %.6f %d %.3f %.3f\n", presentAt[i], stepsBefore[i], drawMs[i], drawCpuMs[i]);
  for (int i = 0; i < m; ++i) fprintf(f, "sample %.6f %.6f %ld\n", sampleAt[i], sampleCpu[i], sampleRss[i]);
  fprintf(f, "steps %ld\n", atomic_load(&steps));
  if (firstPresentWall >= 0) fprintf(f, "start %.3f %.3f\n", firstPresentWall * 1000, firstPresentCpu * 1000);
  fclose(f);
}

// A frame starts at its first clear, or, in a frame drawn in parts on the last one's pixels
// (the game's keptBase.h), at the renderer's first question of that frame: where it draws.
static SDL_Renderer* lastRenderer;
static void frameStarts(SDL_Renderer* renderer) {
  lastRenderer = renderer;
  if (firstClear < 0) {
    firstClear = seconds(CLOCK_MONOTONIC);
    firstClearCpu = seconds(CLOCK_THREAD_CPUTIME_ID);
    drawingThread = pthread_self();
  }
}

int SDL_RenderClear(SDL_Renderer* renderer) {
  static int (*real)(SDL_Renderer*);
  if (!real) real = (int (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderClear");
  frameStarts(renderer);
  return real(renderer);
}

SDL_Texture* SDL_GetRenderTarget(SDL_Renderer* renderer) {
  static SDL_Texture* (*real)(SDL_Renderer*);
  if (!real) real = (SDL_Texture * (*)(SDL_Renderer*)) dlsym(RTLD_NEXT, "SDL_GetRenderTarget");
  frameStarts(renderer);
  return real(renderer);
}

// KORVALO_GRAB="N FILE.png" saves what the window shows at its N-th present, at the
// window's own resolution, to look at the picture a player sees.
static void grab(SDL_Renderer* renderer, int present) {
  static int at = -1;
  static char path[512];
  if (at == -1) {
    const char* request = getenv("KORVALO_GRAB");
    at = -2;
    if (request && sscanf(request, "%d %511s", &at, path) != 2) at = -2;
  }
  if (present != at) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return;
  // Read unscaled, from the back buffer that is about to be shown.
  SDL_Rect viewport;
  float sx, sy;
  SDL_RenderGetViewport(renderer, &viewport);
  SDL_RenderGetScale(renderer, &sx, &sy);
  SDL_bool integer = SDL_RenderGetIntegerScale(renderer);
  int lw, lh;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  SDL_RenderSetScale(renderer, 1, 1);
  SDL_RenderSetViewport(renderer, NULL);
  SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
  SDL_RenderSetLogicalSize(renderer, lw, lh);
  SDL_RenderSetIntegerScale(renderer, integer);
  IMG_SavePNG(shot, path);
  SDL_FreeSurface(shot);
}

static void presented(void) {
  int n = atomic_load(&presents);
  if (n == 0) {
    firstPresentWall = seconds(CLOCK_MONOTONIC) - loadedAt;
    firstPresentCpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
  }
  if (n < kMaxPresents) {
    presentAt[n] = seconds(CLOCK_MONOTONIC);
    stepsBefore[n] = stepsSincePresent;
    drawMs[n] = firstClear < 0 ? 0 : (presentAt[n] - firstClear - sleptSinceClear) * 1000;
    drawCpuMs[n] = firstClear < 0 ? 0 : (seconds(CLOCK_THREAD_CPUTIME_ID) - firstClearCpu) * 1000;
    atomic_store(&presents, n + 1);
  }
  stepsSincePresent = 0;
  firstClear = -1;
  sleptSinceClear = 0;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  grab(renderer, atomic_load(&presents));
  real(renderer);
  presented();
}

// A window that keeps its back buffer presents by copying part of it to the screen, once a
// frame, through a function it asks SDL for: that copy is its present.
typedef void (*CopySubBuffer)(void*, unsigned long, int, int, int, int);
static CopySubBuffer realCopySubBuffer;
static void copySubBuffer(void* display, unsigned long drawable, int x, int y, int w, int h) {
  if (lastRenderer) grab(lastRenderer, atomic_load(&presents));
  realCopySubBuffer(display, drawable, x, y, w, h);
  presented();
}

void* SDL_GL_GetProcAddress(const char* name) {
  static void* (*real)(const char*);
  if (!real) real = (void* (*)(const char*))dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
  void* found = real(name);
  if (!found || strcmp(name, "glXCopySubBufferMESA") != 0) return found;
  realCopySubBuffer = (CopySubBuffer)found;
  return (void*)copySubBuffer;
}

// Sleeping between drawing and presenting is pacing, not drawing: it is taken out of drawMs.
int nanosleep(const struct timespec* request, struct timespec* remaining) {
  static int (*real)(const struct timespec*, struct timespec*);
  if (!real) real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
  int counted = firstClear >= 0 && pthread_equal(pthread_self(), drawingThread);
  double start = counted ? seconds(CLOCK_MONOTONIC) : 0;
  int result = real(request, remaining);
  if (counted) sleptSinceClear += seconds(CLOCK_MONOTONIC) - start;
  return result;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remaining) {
  static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
  if (!real)
    real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
  int counted = firstClear >= 0 && pthread_equal(pthread_self(), drawingThread);
  double start = counted ? seconds(CLOCK_MONOTONIC) : 0;
  int result = real(clock, flags, request, remaining);
  if (counted) sleptSinceClear += seconds(CLOCK_MONOTONIC) - start;
  return result;
}

// b2World::Step(float, int, int)
void _ZN7b2World4StepEfii(void* world, float dt, int velocityIterations, int positionIterations) {
  static void (*real)(void*, float, int, int);
  if (!real) real = (void (*)(void*, float, int, int))dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii");
  real(world, dt, velocityIterations, positionIterations);
  ++stepsSincePresent;
  atomic_fetch_add(&steps, 1);
}
