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
