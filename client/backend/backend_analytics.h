#pragma once

namespace client {

/// Installs the backend's answers to the analytics hub (`AnalyticsPlayer`): they read the backend singleton and
/// the remote configuration store whenever asked, so that one installation serves the whole run. The backend
/// singleton's file installs them when the program starts, since a program that can make a backend links it;
/// calling it again changes nothing.
void InstallAnalyticsPlayer();

} // namespace client
