# The Win32 + WebView2 backend (the Windows counterpart of the GTK targets below in CMakeLists.txt).
