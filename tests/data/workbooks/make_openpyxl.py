"""Writes openpyxl.xlsx: a five-column scheme sheet followed by an active second sheet."""
import sys

from openpyxl import Workbook

workbook = Workbook()
scheme = workbook.active
scheme.title = "Scheme"
scheme.append(["No.", "Type", "Position-X", "Position-Y", "Size"])
scheme.append([1, "Txt", 3.5, True, "=1+1"])
scheme.append(["2", "Pic", 1e-07, False, 123456789012345678])
scheme.append(["\t", None, None, None, None])
scheme.append([None, None, "x_x0041_y", None, "e", "beyond the titles"])
scheme.append(["  ", "\u3000", None, " \u3000 ", None])
scheme.append(["not read"])
other = workbook.create_sheet("Active")
other.append(["second sheet"])
workbook.active = 1
workbook.save(sys.argv[1] if len(sys.argv) > 1 else "openpyxl.xlsx")
