// model/Collection.h - collecting the add-on's elements of a project.
#pragma once

// Attaches the host's element observer to every element of the project that carries a tag of
// the add-on, so that the host reports its later changes to the element notification.
void ScanProjectElements();
