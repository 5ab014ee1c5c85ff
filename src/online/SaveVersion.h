#pragma once
// The local save version: the progress-store integer "SaveVersion", raised by one
// with every save push and compared with the backend's "version" at login (the
// higher copy wins).

namespace SaveVersion {

int Get();
// Adds one to the stored value, stores it and answers the new version.
int Increase();

}  // namespace SaveVersion
