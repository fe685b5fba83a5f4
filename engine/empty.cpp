// Keeps the engine's portable library non-empty while it has no other portable source.
namespace skin_engine {
int EngineLibraryAnchor() { return 0; }
}  // namespace skin_engine
