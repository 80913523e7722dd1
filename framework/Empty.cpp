// Keeps a folder without sources buildable as a library.
