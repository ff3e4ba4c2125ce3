# Built avatars with their motion behaviours, and the cloth; no GL.
target_link_libraries(bench_avatar_motion PRIVATE avatar_motion test_support)
showcase_link_components(bench_avatar_motion avatar_motion avatar_core avatar_definition avatar_registry avatar_dna engine_render engine_physics engine_ui engine_anim)
target_compile_definitions(bench_avatar_motion PRIVATE SHOWCASE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
