// Reads every pinned object stream of PublishedStreamTest.cpp with Free
// Pascal's own reader (ObjectBinaryToText) and prints it as text, so that the
// pinned bytes are checked against a reader of the format that is not ours:
//   fpc KindStreams.pas && ./KindStreams ../fixtures/streams/*.hex
program KindStreams;
{$mode delphi}
uses Classes, SysUtils;
var
  i, k: Integer;
  hex: TStringList;
  s: string;
  bin: TMemoryStream;
  txt: TStringStream;
  b: Byte;
begin
  for i := 1 to ParamCount do
  begin
    hex := TStringList.Create;
    hex.LoadFromFile(ParamStr(i));
    s := StringReplace(hex.Text, LineEnding, '', [rfReplaceAll]);
    bin := TMemoryStream.Create;
    k := 1;
    while k < Length(s) do
    begin
      b := StrToInt('$' + Copy(s, k, 2));
      bin.Write(b, 1);
      Inc(k, 2);
    end;
    bin.Position := 0;
    txt := TStringStream.Create('');
    ObjectBinaryToText(bin, txt);
    if bin.Position <> bin.Size then
      WriteLn(ParamStr(i), ': ', bin.Size - bin.Position, ' bytes left over');
    WriteLn('// ', ExtractFileName(ParamStr(i)));
    Write(txt.DataString);
    txt.Free;
    bin.Free;
    hex.Free;
  end;
end.
