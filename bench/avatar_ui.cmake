# The customiser scene from data with every component library, drawn on a headless GL context.
get_property(bench_component_libs GLOBAL PROPERTY SHOWCASE_COMPONENT_LIBS)
target_link_libraries(bench_avatar_ui PRIVATE engine_serial engine_platform avatar_ui)
showcase_link_components(bench_avatar_ui ${bench_component_libs})
target_compile_definitions(bench_avatar_ui PRIVATE SHOWCASE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
