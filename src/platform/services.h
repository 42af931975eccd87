#pragma once
// Everything a scene may use, handed to it when it is built.
namespace kv {

class Storage;
class Session;
class Audio;
class Clock;
class Timers;
class Physics;
class Input;
class SceneManager;
class Fonts;

struct Services {
  Storage& storage;
  Session& session;
  Audio& audio;
  Clock& clock;
  Timers& timers;
  Physics& physics;
  Input& input;
  SceneManager& scenes;
};

}  // namespace kv
