#pragma once

// Every analytics event name and user property the application sends, in one place.
namespace vellumin::AnalyticsEvents {

inline constexpr char unexpectedApiResponse[] = "unexpected_api_response";
inline constexpr char filePicked[] = "file_picked";
inline constexpr char conversion[] = "conversion";
inline constexpr char localConversion[] = "local_conversion";
inline constexpr char screenSettings[] = "screen_settings";
inline constexpr char reviewRequested[] = "review_requested";
inline constexpr char completeViewOnHelpSelected[] = "completeView_onHelp_selected";
inline constexpr char completeViewFileSelected[] = "completeView_file_selected";
inline constexpr char completeViewFileFolderSelected[] = "completeView_fileFolder_selected";
inline constexpr char completeViewShareSelected[] = "completeView_share_selected";
// Followed by the chosen activity type, or "unknown".
inline constexpr char completeViewSharedSelectedPrefix[] = "completeView_shared_selected - ";
inline constexpr char completeViewOpenInSelected[] = "completeView_openIn_selected";

inline constexpr char userCountry[] = "user_country";

} // namespace vellumin::AnalyticsEvents
