# placeholder, filled in by the app build
function(velto_add_app target)
endfunction()
