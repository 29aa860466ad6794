# Writes the corpus files named after the program that wrote them (Debian's
# python3-xlwt 1.3, python3-openpyxl 3.0, python3-xlsxwriter 3.0); run in
# a scratch folder and copy them to XlsList/ and XlsxList/.
import datetime, xlwt, openpyxl, xlsxwriter
# xlwt: numbers, dates, an elapsed time and formulas (xlwt stores no results)
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
for c, n in enumerate(['NAME', 'AGE', 'DOUBLE', 'HOURS']):
    ws.write(0, c, n)
dur = xlwt.easyxf(num_format_str='[h]:mm:ss')
for r, (name, age, hours) in enumerate([('홍길동', 31, 1.5), ('이순신', 45, 0.25)], start=1):
    ws.write(r, 0, name)
    ws.write(r, 1, age)
    ws.write(r, 2, xlwt.Formula('B%d*2' % (r + 1)))
    ws.write(r, 3, hours, dur)
wb.save('xlwt-formulas.xls')

# openpyxl: a text with CR LF, a literal escape, an elapsed time
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Sheet1'
ws.append(['NAME', 'NOTE', 'HOURS'])
ws.append(['홍길동', 'line1\r\nline2', 1.5])
ws.append(['이순신', 'keep _x000D_ as typed', 0.25])
ws['C2'].number_format = '[h]:mm'
ws['C3'].number_format = '[h]:mm'
wb.save('openpyxl-escapes.xlsx')

# xlsxwriter: the same, and formulas with their results
wb = xlsxwriter.Workbook('xlsxwriter-escapes.xlsx')
ws = wb.add_worksheet()
dur = wb.add_format({'num_format': '[h]:mm:ss'})
for c, n in enumerate(['NAME', 'NOTE', 'HOURS', 'DOUBLE']):
    ws.write_string(0, c, n)
ws.write_string(1, 0, '홍길동'); ws.write_string(1, 1, 'line1\r\nline2'); ws.write_number(1, 2, 1.5, dur); ws.write_formula(1, 3, '=C2*2', None, 3)
ws.write_string(2, 0, '이순신'); ws.write_string(2, 1, 'keep _x000D_ as typed'); ws.write_number(2, 2, 0.25, dur); ws.write_formula(2, 3, '=C3*2', None, 0.5)
wb.close()

rows = [('홍길동', datetime.date(2024, 3, 1), datetime.time(9, 30), datetime.datetime(2024, 3, 1, 13, 45)),
        ('이순신', None, datetime.time(18, 0), datetime.datetime(2024, 3, 2, 8, 0))]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Sheet1'
ws.append(['NAME', 'BORN', 'AT', 'SENT'])
for r in rows:
    ws.append(list(r))
wb.save('openpyxl-dates.xlsx')

wb = xlsxwriter.Workbook('xlsxwriter-dates.xlsx')
ws = wb.add_worksheet()
fd = wb.add_format({'num_format': 'yyyy-mm-dd'})
ft = wb.add_format({'num_format': 'hh:mm'})
fdt = wb.add_format({'num_format': 'yyyy-mm-dd hh:mm'})
for c, n in enumerate(['NAME', 'BORN', 'AT', 'SENT']):
    ws.write_string(0, c, n)
for i, r in enumerate(rows, start=1):
    ws.write_string(i, 0, r[0])
    if r[1]: ws.write_datetime(i, 1, r[1], fd)
    ws.write_datetime(i, 2, r[2], ft)
    ws.write_datetime(i, 3, r[3], fdt)
wb.close()
