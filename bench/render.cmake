# Scenes from data with every component library, drawn on a headless GL context.
get_property(bench_component_libs GLOBAL PROPERTY SHOWCASE_COMPONENT_LIBS)
target_link_libraries(bench_render PRIVATE engine_serial engine_platform)
showcase_link_components(bench_render ${bench_component_libs})
target_compile_definitions(bench_render PRIVATE SHOWCASE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
