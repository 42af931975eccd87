// Loaded with LD_PRELOAD into a windowed run: notes the time of every present, how many
// physics steps came before it and how long the frame took from its first clear to the end
// of its present less any sleep in between (the drawing), and samples CPU time and resident memory ten times a second.
// Written at exit to the file named by KORVALO_FRAMES_OUT; bench/window/report.py reads it.
// It works on any build of the game (and on the bare window), because it only wraps
// SDL_RenderPresent and Box2D's b2World::Step, which both live in shared libraries.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPresents = 1 << 18, kMaxSamples = 1 << 14 };

static double presentAt[kMaxPresents];
static int stepsBefore[kMaxPresents];
static double drawMs[kMaxPresents];  // from the frame's first clear to the end of its present
static double firstClear = -1;
static double sleptSinceClear;  // seconds asleep between a frame's first clear and its present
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

__attribute__((constructor)) static void startSampling(void) { pthread_create(&sampler, NULL, sample, NULL); }

__attribute__((destructor)) static void writeOut(void) {
  atomic_store(&stopping, 1);
  pthread_join(sampler, NULL);
  const char* path = getenv("KORVALO_FRAMES_OUT");
  FILE* f = path ? fopen(path, "w") : NULL;
  if (!f) return;
  int n = atomic_load(&presents), m = atomic_load(&samples);
  for (int i = 0; i < n; ++i) fprintf(f, "present %.6f %d %.3f\n", presentAt[i], stepsBefore[i], drawMs[i]);
  for (int i = 0; i < m; ++i) fprintf(f, "sample %.6f %.6f %ld\n", sampleAt[i], sampleCpu[i], sampleRss[i]);
  fprintf(f, "steps %ld\n", atomic_load(&steps));
  fclose(f);
}

int SDL_RenderClear(void* renderer) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderClear");
  if (firstClear < 0) {
    firstClear = seconds(CLOCK_MONOTONIC);
    drawingThread = pthread_self();
  }
  return real(renderer);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  int n = atomic_load(&presents);
  if (n < kMaxPresents) {
    presentAt[n] = seconds(CLOCK_MONOTONIC);
    stepsBefore[n] = stepsSincePresent;
    drawMs[n] = firstClear < 0 ? 0 : (presentAt[n] - firstClear - sleptSinceClear) * 1000;
    atomic_store(&presents, n + 1);
  }
  stepsSincePresent = 0;
  firstClear = -1;
  sleptSinceClear = 0;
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
  if (!real) real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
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
