# wxWidgets 3.2 is found once for the whole tree, with every one of its
# libraries that a target here links; orva_wx_libraries() then gives each
# target the libraries of the components it names. Finding it runs wx-config,
# a shell script, about ten times, which every folder's own find_package did
# again (a few seconds of CPU for each).
find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview aui net core base)
set(ORVA_WX_ALL_LIBRARIES ${wxWidgets_LIBRARIES})

# orva_wx_libraries(<out> <component>...): the link items of the components
# named (base, core, net, aui, webview), in wx-config's order, with its other
# items (library folders, -pthread).
function(orva_wx_libraries out)
  set(result)
  foreach(item ${ORVA_WX_ALL_LIBRARIES})
    if(item MATCHES "wx_baseu-[0-9]")
      set(component base)
    elseif(item MATCHES "wx_[a-z0-9]+u_([a-z0-9]+)-[0-9]")
      set(component ${CMAKE_MATCH_1})
    else()
      list(APPEND result ${item})
      continue()
    endif()
    if(component IN_LIST ARGN)
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# orva_wx_library_soname(<component> <out>): the name the dynamic loader knows
# the library of the component by (its SONAME, "libwx_gtk3u_webview-3.2.so.0"),
# for a library the program loads only when it needs it.
function(orva_wx_library_soname component out)
  set(folders)
  set(name)
  foreach(item ${ORVA_WX_ALL_LIBRARIES})
    if(item MATCHES "^-L(.+)")
      list(APPEND folders ${CMAKE_MATCH_1})
    elseif(item MATCHES "(wx_[a-z0-9]+u_${component}-[0-9.]+)")
      set(name ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT name)
    message(FATAL_ERROR "wxWidgets has no ${component} library")
  endif()
  find_library(orva_wx_${component}_file NAMES ${name} HINTS ${folders} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${orva_wx_${component}_file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed OR NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no SONAME read from ${orva_wx_${component}_file}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# orva_without_vptr_check(<target> <source>...): the sources of the target
# compiled without the sanitizers' dynamic type check (vptr), each alone
# (outside the target's unity batches and precompiled headers, which have
# the check), in a sanitized build.
function(orva_without_vptr_check target)
  if(ORVA_SANITIZE)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES
      COMPILE_OPTIONS -fno-sanitize=vptr SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
