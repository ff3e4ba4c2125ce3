# The layers of the tree as rules on what a library may link, directly or through the libraries
# it links. showcase_check_layers() stops configuring on the first build whose links break one,
# naming the two libraries and the chain of links between them.
#
# One rule a line: the libraries it binds (a regular expression over library names, matched
# whole), then NOT and the libraries they must not link, or ONLY and the only ones of the tree
# they may link (libraries from outside the tree, such as GLM or Bullet, are not ruled on).
set(SHOWCASE_LAYER_RULES
  "engine_.*          NOT  app_shell|scenes_.*|effects|avatar_.*|tools_.*"
  "scenes_.*|effects  NOT  app_shell"
  "engine_math        ONLY "
  "engine_core        ONLY engine_math"
  "engine_render      NOT  engine_render_gl|engine_platform|engine_ui|engine_physics"
  "avatar_core        NOT  avatar_.*"
)

include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

# Whether `library` may link `linked` under one rule's KIND (NOT or ONLY) and PATTERN.
function(_showcase_rule_allows kind pattern linked out)
  if(pattern STREQUAL "")
    set(matches FALSE)
  elseif(linked MATCHES "^(${pattern})$")
    set(matches TRUE)
  else()
    set(matches FALSE)
  endif()
  if(kind STREQUAL "NOT")
    if(matches)
      set(${out} FALSE PARENT_SCOPE)
    else()
      set(${out} TRUE PARENT_SCOPE)
    endif()
  else()
    set(${out} ${matches} PARENT_SCOPE)
  endif()
endfunction()

function(showcase_check_layers)
  _showcase_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(libraries "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "LIBRARY$")
      list(APPEND libraries ${target})
    endif()
  endforeach()

  set(problems "")
  foreach(rule IN LISTS SHOWCASE_LAYER_RULES)
    string(REGEX MATCH "^ *([^ ]+) +(NOT|ONLY) *([^ ]*) *$" parsed "${rule}")
    if(NOT parsed)
      message(FATAL_ERROR "Layer rule \"${rule}\" is not \"LIBRARIES NOT|ONLY LIBRARIES\"")
    endif()
    set(bound ${CMAKE_MATCH_1})
    set(kind ${CMAKE_MATCH_2})
    set(pattern ${CMAKE_MATCH_3})
    foreach(library IN LISTS libraries)
      if(NOT library MATCHES "^(${bound})$")
        continue()
      endif()
      _showcase_link_closure(${library} closure)
      foreach(linked IN LISTS closure)
        if(linked STREQUAL library OR NOT linked IN_LIST libraries)
          continue()
        endif()
        _showcase_rule_allows(${kind} "${pattern}" ${linked} allowed)
        if(allowed)
          continue()
        endif()
        set(chain ${linked})
        set(step ${linked})
        while(NOT step STREQUAL library)
          set(step ${closure_VIA_${step}})
          list(PREPEND chain ${step})
        endwhile()
        list(JOIN chain " -> " shown)
        list(APPEND problems "${library} links ${linked} (${shown}), against the rule \"${bound} ${kind} ${pattern}\"")
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    list(REMOVE_DUPLICATES problems)
    list(JOIN problems "\n  " shown)
    message(FATAL_ERROR "A library links one above its layer (cmake/LayerRules.cmake):\n  ${shown}")
  endif()
endfunction()
