// Saves plain values as bytes or as XML. A record takes part through the Map function that it has for JSON.
// No operation throws: a failure is logged as an error and gives nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_mapping.h"

namespace tovake::DataSerializer {

std::string SerializeBinaryData(const Json& value);
void SerializeBinaryData(const Json& value, const std::string& dataFilePath);
std::optional<Json> DeserializeBinaryData(std::string_view bytes);
std::optional<Json> DeserializeBinaryFile(const std::string& dataFilePath);

void SerializeXmlValueToFile(const Json& value, const std::string& dataFilePath);
std::optional<Json> DeserializeXmlValue(std::string_view xmlContent);
std::optional<Json> DeserializeXmlValueFromFile(const std::string& dataFilePath);
// Nothing, and no error, when there is no such text asset.
std::optional<Json> DeserializeXmlValueInResources(std::string_view resourcePath);

void ReportFailure(std::string_view reason);

template <class T>
std::optional<T> ToRecord(const std::optional<Json>& value) {
  try {
    if (value) return FromJson<T>(*value);
  } catch (const JsonError& error) {
    ReportFailure(error.what());
  }
  return std::nullopt;
}

template <class T>
void SerializeXmlToFile(const T& object, const std::string& dataFilePath) {
  SerializeXmlValueToFile(ToJson(object), dataFilePath);
}

template <class T>
std::optional<T> DeserializeXml(std::string_view xmlContent) {
  return ToRecord<T>(DeserializeXmlValue(xmlContent));
}

template <class T>
std::optional<T> DeserializeXmlFromFile(const std::string& dataFilePath) {
  return ToRecord<T>(DeserializeXmlValueFromFile(dataFilePath));
}

template <class T>
std::optional<T> DeserializeXmlInResources(std::string_view resourcePath) {
  return ToRecord<T>(DeserializeXmlValueInResources(resourcePath));
}

}  // namespace tovake::DataSerializer
